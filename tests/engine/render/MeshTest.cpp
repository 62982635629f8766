#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle's front (clockwise in this left-handed world) faces the way its normals point.
void ExpectFrontFacesOutwards(const Mesh& mesh, const Vector3& center) {
    const auto& p = mesh.Positions();
    const auto& i = mesh.Indices();
    int checked = 0;
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector3 face = glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
        if (glm::length(face) < 1e-6f) continue;  // pole slivers
        const Vector3 centroid = (p[i[t]] + p[i[t + 1]] + p[i[t + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(face, centroid - center), 0.0f) << "triangle " << t / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(MeshTest, ProceduralShapesHaveTheirSizeAndOutwardFaces) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    const Case cases[] = {
        {"box", Mesh::Box({2, 1, 3}), {2, 1, 3}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.5f, 2.0f), {1, 2, 1}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 size = c.mesh->LocalBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_EQ(c.mesh->Indices().size() % 3, 0u);
        ExpectFrontFacesOutwards(*c.mesh, Vec3::Zero);
    }
}

TEST(MeshTest, PlaneFacesUpAndQuadFacesTheCamera) {
    auto plane = Mesh::Plane(4.0f, 2);
    EXPECT_EQ(plane->TriangleCount(), 8u);
    ExpectFrontFacesOutwards(*plane, Vector3{0, -1, 0});
    auto quad = Mesh::Quad();
    EXPECT_EQ(quad->TriangleCount(), 2u);
    ExpectFrontFacesOutwards(*quad, Vector3{0, 0, 1});
}

TEST(MeshTest, VertexListsAreCheckedAndNormalsComputed) {
    auto mesh = Mesh::FromVertexLists({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    ASSERT_EQ(mesh->TriangleCount(), 1u);
    // Clockwise seen from -z: the front normal points at the viewer on -z.
    EXPECT_NEAR(mesh->Normals()[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(mesh->Colors()[2], Colors::White);

    LogCapture log;
    auto bad = Mesh::FromVertexLists({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(bad->TriangleCount(), 0u);
    auto ragged = Mesh::FromVertexLists({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1});
    EXPECT_EQ(ragged->TriangleCount(), 0u);
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace

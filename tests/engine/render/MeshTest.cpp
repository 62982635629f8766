/*
 * Checks the shapes a mesh can build itself and the ways of handing it vertex lists. Shapes are
 * compared by size, triangle count and winding, the last through ExpectFrontFacesOutwards. Lists
 * that don't fit together leave a mesh with nothing to draw. SwapData exchanges storage with the
 * caller, so its lists can be refilled and swapped again.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle's front (clockwise in this left-handed world) faces the way its normals point.
void ExpectFrontFacesOutwards(const Mesh& mesh, const Vector3& center) {
    // The outward direction is taken from center to the triangle's middle, not from the stored
    // normals, so center has to lie behind the faces being checked.
    const auto& p = mesh.Positions();
    const auto& i = mesh.Indices();
    int checked = 0;
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector3 face = glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
        // Triangles squeezed to nothing at a pole have no usable direction, and the comparison
        // below would fail on them.
        if (glm::length(face) < 1e-6f) continue;  // pole slivers
        const Vector3 centroid = (p[i[t]] + p[i[t + 1]] + p[i[t + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(face, centroid - center), 0.0f) << "triangle " << t / 3;
        ++checked;
    }
    // Without this, a mesh with no usable triangles would pass unchecked.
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
    // A flat shape has no inside, so the centre is put behind it: a point below the plane makes up
    // the outward side, and one at z = 1 makes the quad face -z.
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
    // Index 2 is past the two vertices here, and the next mesh has two indices, which is no whole
    // triangle. Both calls still return a mesh, without triangles, and log one error each.
    auto bad = Mesh::FromVertexLists({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(bad->TriangleCount(), 0u);
    auto ragged = Mesh::FromVertexLists({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1});
    EXPECT_EQ(ragged->TriangleCount(), 0u);
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace

namespace {

TEST(MeshSwapDataTest, TakesTheListsAndHandsBackEmptiedStorage) {
    Mesh mesh;
    std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<uint32_t> indices = {0, 2, 1};
    std::vector<Vector3> normals(3, Vector3{0, 0, -1});
    std::vector<Vector2> uvs(3, Vector2{0.5f});
    std::vector<Color> colors(3, Colors::Red);
    const uint64_t version = mesh.Version();
    ASSERT_TRUE(mesh.SwapData(positions, indices, normals, uvs, colors));
    EXPECT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.Colors()[1], Colors::Red);
    EXPECT_GT(mesh.Version(), version);
    EXPECT_FLOAT_EQ(mesh.LocalBounds().Max().x, 1.0f);

    // Refill the handed-back lists: the second swap returns the first storage, emptied.
    EXPECT_TRUE(positions.empty());
    // Remembers the address of the first storage. Finding it in positions after the second swap
    // shows that the buffer was handed back and not copied.
    const Vector3* first = mesh.Positions().data();
    positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    indices = {0, 2, 1};
    normals.assign(3, Vector3{0, 0, -1});
    uvs.assign(3, Vector2{0.0f});
    colors.assign(3, Colors::Blue);
    ASSERT_TRUE(mesh.SwapData(positions, indices, normals, uvs, colors));
    EXPECT_EQ(positions.data(), first);
    EXPECT_GE(positions.capacity(), 3u);
    EXPECT_FLOAT_EQ(mesh.LocalBounds().Max().x, 2.0f);

    // Lists that do not line up are refused like SetData's, and the mesh is emptied.
    positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    indices = {0, 2, 1};
    normals.clear();  // SwapData needs every list in full
    uvs.assign(3, Vector2{0.0f});
    colors.assign(3, Colors::Blue);
    EXPECT_FALSE(mesh.SwapData(positions, indices, normals, uvs, colors));
    // A refused swap empties the mesh, so the blue triangle from the second swap is gone too.
    EXPECT_EQ(mesh.VertexCount(), 0u);
}

}  // namespace

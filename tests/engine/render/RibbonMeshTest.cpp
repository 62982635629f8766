/*
 * Turns paths of points into flat strips of triangles that face a given eye, and checks their
 * shape. A test fills the point list, calls Build with the eye position and then reads the mesh,
 * which reflects the points as they were at that call. In a drawable path, point i yields vertices
 * 2i and 2i + 1 on either side of it, and two triangles join neighbouring pairs. Mesh positions
 * are relative to a pivot, which is added back before they are compared with the path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/RibbonMesh.h"

using namespace engine;

namespace {

// Fills the points without building, so a caller can still alter them before its first Build.
RibbonMesh Through(std::initializer_list<Vector3> path, float width = 0.5f) {
    RibbonMesh ribbon;
    for (const Vector3& p : path) ribbon.Points().push_back(RibbonPoint{p, width, Colors::White});
    return ribbon;
}

Vector3 WorldVertex(const RibbonMesh& ribbon, size_t index) {
    return ribbon.Pivot() + ribbon.GetMesh().Positions()[index];
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(RibbonMeshTest, EveryTriangleFacesTheEyeAndEachPairSpansTheWidthAcrossThePath) {
    struct Case {
        const char* name;
        Vector3 eye;
    };
    const Case eyes[] = {
        {"in front", {0, 0, -10}},       {"behind", {0, 0, 10}},
        {"above", {0, 10, 0}},           {"below", {0, -10, 0}},
        {"off at an angle", {7, 4, -3}}, {"close to the middle", {1.5f, 0.2f, 0.3f}},
    };
    for (const Case& c : eyes) {
        SCOPED_TRACE(c.name);
        RibbonMesh ribbon = Through({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}}, 0.5f);
        ribbon.Build(c.eye);
        const Mesh& mesh = ribbon.GetMesh();
        // Four points make 4 * 2 vertices, and the three segments between them make 3 * 2
        // triangles.
        ASSERT_EQ(mesh.VertexCount(), 8u);
        ASSERT_EQ(mesh.TriangleCount(), 6u);
        const auto& indices = mesh.Indices();
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vector3 a = WorldVertex(ribbon, indices[t]);
            const Vector3 b = WorldVertex(ribbon, indices[t + 1]);
            const Vector3 cc = WorldVertex(ribbon, indices[t + 2]);
            // Front faces wind clockwise: their normal is cross(b - a, c - a).
            const Vector3 front = glm::cross(b - a, cc - a);
            // Positive when the normal points from the triangle's centre towards the eye. Reversed
            // winding would make it negative, and the triangle would be culled as a back face.
            EXPECT_GT(glm::dot(front, c.eye - (a + b + cc) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
        for (size_t i = 0; i < 4; ++i) {
            const Vector3 centre = ribbon.Points()[i].position;
            const Vector3 left = WorldVertex(ribbon, i * 2);
            const Vector3 right = WorldVertex(ribbon, i * 2 + 1);
            EXPECT_NEAR(Distance(left, right), 0.5f, 1e-4f);
            // The two vertices lie equally far to each side, so their midpoint is the path point,
            // at bends as well.
            EXPECT_NEAR(Magnitude((left + right) * 0.5f - centre), 0.0f, 1e-4f);
            // Flat to the eye: the span is across the line of sight.
            EXPECT_NEAR(glm::dot(Normalized(right - left), Normalized(c.eye - centre)), 0.0f, 1e-4f);
        }
    }
}

TEST(RibbonMeshTest, UvsRunAlongTheLengthAndColoursFollowThePoints) {
    RibbonMesh ribbon = Through({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    ribbon.Points()[2].color = Colors::Red;
    ribbon.Build({0, 0, -5});
    const Mesh& mesh = ribbon.GetMesh();
    // The segments are 1 and 3 long, 4 in total, so the second pair sits at 1 / 4 = 0.25. Going by
    // point index instead would give 0.5.
    EXPECT_FLOAT_EQ(mesh.Uvs()[2].x, 0.25f);
    EXPECT_FLOAT_EQ(mesh.Uvs()[5].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.Uvs()[4].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.Uvs()[5].y, 1.0f);
    // Vertex 4 comes from the red third point, vertex 1 from the white first one.
    EXPECT_EQ(mesh.Colors()[4], Colors::Red);
    EXPECT_EQ(mesh.Colors()[1], Colors::White);
}

TEST(RibbonMeshTest, ClosedRibbonRepeatsItsFirstPairToShutTheLoop) {
    RibbonMesh ribbon = Through({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ribbon.Build({0.5f, 0.5f, -5}, true);
    const Mesh& mesh = ribbon.GetMesh();
    // Four points plus the repeated pair make 5 * 2 vertices, and four segments make 8 triangles.
    // The last pair has the position of the first but u = 1 instead of 0, so the two cannot share
    // vertices.
    ASSERT_EQ(mesh.VertexCount(), 10u);
    EXPECT_EQ(mesh.TriangleCount(), 8u);
    EXPECT_EQ(mesh.Positions()[8], mesh.Positions()[0]);
    EXPECT_FLOAT_EQ(mesh.Uvs()[8].x, 1.0f);
}

TEST(RibbonMeshTest, DegeneratePathsDrawNothingOrStayFinite) {
    RibbonMesh single = Through({{1, 2, 3}});
    single.Build({0, 0, -5});
    EXPECT_EQ(single.GetMesh().VertexCount(), 0u);

    // Several points in one place have no length and no direction, so there is nothing to draw.
    RibbonMesh stacked = Through({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    stacked.Build({0, 0, -5});
    EXPECT_EQ(stacked.GetMesh().VertexCount(), 0u);

    // Seen end-on, and with repeated points inside: a ribbon, no NaNs.
    RibbonMesh endOn = Through({{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 2}});
    // The path runs straight away from the eye, so the cross product of path and sight line is
    // zero and gives no sideways direction. The strip must still get its full width, and the
    // repeated point keeps its own pair.
    endOn.Build({0, 0, -5});
    ASSERT_EQ(endOn.GetMesh().VertexCount(), 8u);
    for (const Vector3& p : endOn.GetMesh().Positions()) EXPECT_TRUE(Finite(p));
    EXPECT_NEAR(Distance(WorldVertex(endOn, 0), WorldVertex(endOn, 1)), 0.5f, 1e-4f);

    // A built ribbon that loses its points empties its mesh rather than keep the old one.
    endOn.Points().resize(1);
    endOn.Build({0, 0, -5});
    EXPECT_EQ(endOn.GetMesh().VertexCount(), 0u);
}

TEST(RibbonMeshTest, BoundsHoldEveryVertexFromAnyEye) {
    RibbonMesh ribbon = Through({{0, 0, 0}, {3, 1, 0}, {4, -2, 2}}, 0.8f);
    ribbon.Points()[1].width = 2.0f;
    // Taken without knowing the eye, so the box must leave room for the ribbon to turn its width
    // in whichever direction a later Build picks. The wider middle point checks that widths are
    // taken point by point.
    const Bounds bounds = RibbonMesh::BoundsOf(ribbon.Points(), Vec3::Zero);
    for (const Vector3& eye : {Vector3{0, 0, -10}, Vector3{0, 20, 0}, Vector3{-5, 3, 8}}) {
        ribbon.Build(eye);
        for (size_t i = 0; i < ribbon.GetMesh().VertexCount(); ++i)
            EXPECT_TRUE(bounds.Contains(WorldVertex(ribbon, i))) << i;
    }
    // With no points, the box is centred on the fallback position passed in.
    EXPECT_EQ(RibbonMesh::BoundsOf({}, Vector3{1, 2, 3}).center, (Vector3{1, 2, 3}));
}

TEST(RibbonMeshTest, RebuildingAtTheSameSizeReusesItsStorage) {
    RibbonMesh ribbon = Through({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}});
    std::set<const void*> storage;
    for (int frame = 0; frame < 12; ++frame) {
        for (RibbonPoint& p : ribbon.Points()) p.position.y += 0.1f;
        ribbon.Build({float(frame), 2, -10});
        // The first two frames may allocate, one for each set of lists. After that, two position
        // buffers and two index buffers make at most four addresses.
        if (frame >= 2) {
            storage.insert(ribbon.GetMesh().Positions().data());
            storage.insert(ribbon.GetMesh().Indices().data());
        }
    }
    // The mesh and the builder trade two sets of lists back and forth, nothing new.
    EXPECT_LE(storage.size(), 4u);
}

}  // namespace

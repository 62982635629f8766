/*
 * Checks the ribbon that a line renderer builds from its points: width, colour, alignment, bounds,
 * visibility, render pass and copying. The fixture supplies a world with one camera at the origin
 * looking along +z, so most lines are placed at positive z. Line creates a renderer from a list of
 * points, and DrawnVertices asks it for draw items and returns the resulting vertices in world
 * space. The ribbon has two vertices per point, one on each side, so vertices 2n and 2n + 1 belong
 * to point n and their distance is the width there.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class LineRendererTest : public ::testing::Test {
protected:
    // The camera is made here and not in a constructor, after the screen size is back to its
    // default. It belongs to world, and the pointer is only borrowed.
    void SetUp() override {
        Screen::Reset();
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
    }

    LineRenderer& Line(std::initializer_list<Vector3> points) {
        LineRenderer& line = world.CreateObject("Line").AddComponent<LineRenderer>();
        const std::vector<Vector3> list(points);
        line.SetPositions(list);
        return line;
    }

    // The ribbon as drawn for the test camera, in world space.
    std::vector<Vector3> DrawnVertices(LineRenderer& line) {
        // Gives an empty list when the line adds no draw item, which is how the tests recognise a
        // line that draws nothing. Otherwise the first item's model matrix is applied, so measured
        // widths are in world units whichever space the points were given in.
        std::vector<DrawItem> items;
        line.AppendDrawItems(*camera, items);
        std::vector<Vector3> vertices;
        if (items.empty()) return vertices;
        for (const Vector3& p : items.front().mesh->Positions())
            vertices.push_back(Vector3(items.front().model * Vector4(p, 1.0f)));
        return vertices;
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(LineRendererTest, WidthAndColourFollowTheDistanceAlongTheLine) {
    // Uneven spacing: the middle point is a quarter of the way along.
    LineRenderer& line = Line({{-2, 0, 10}, {-1, 0, 10}, {2, 0, 10}});
    // The line is 4 long and its middle point is 1 from the start, so t = 0.25. The width there is
    // 0.2 + 0.25 * 0.8 = 0.4, red is 0.25 and alpha is 1 - 0.25 = 0.75. Spacing by point index
    // would give t = 0.5 and fail.
    line.startWidth = 0.2f;
    line.endWidth = 1.0f;
    line.colorGradient.SetKeys({{Colors::Black, 0.0f}, {Colors::White, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const std::vector<Vector3> vertices = DrawnVertices(line);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_NEAR(Distance(vertices[0], vertices[1]), 0.2f, 1e-4f);
    EXPECT_NEAR(Distance(vertices[2], vertices[3]), 0.4f, 1e-4f);
    EXPECT_NEAR(Distance(vertices[4], vertices[5]), 1.0f, 1e-4f);
    const Color middle = line.RibbonMeshData().Colors()[2];
    EXPECT_NEAR(middle.r, 0.25f, 1e-3f);
    EXPECT_NEAR(middle.a, 0.75f, 1e-3f);

    // A curve replaces start and end width, scaled by the multiplier.
    line.widthCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    // The curve runs from 1 to 3, so it is 1.5 at a quarter of the way. Halved by the multiplier,
    // the three widths are 0.5, 0.75 and 1.5, and startWidth and endWidth no longer count.
    line.widthMultiplier = 0.5f;
    const std::vector<Vector3> curved = DrawnVertices(line);
    EXPECT_NEAR(Distance(curved[0], curved[1]), 0.5f, 1e-4f);
    EXPECT_NEAR(Distance(curved[2], curved[3]), 0.75f, 1e-4f);
    EXPECT_NEAR(Distance(curved[4], curved[5]), 1.5f, 1e-4f);
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObjectAndBoundsHoldTheRibbon) {
    LineRenderer& line = Line({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    line.useWorldSpace = false;
    line.startWidth = line.endWidth = 0.5f;
    line.GetTransform().SetPosition({0, 0, 10});
    line.GetTransform().SetRotation(AngleAxis(90.0f, Vec3::Up));  // local +x becomes world -z
    const std::vector<Vector3> vertices = DrawnVertices(line);
    ASSERT_EQ(vertices.size(), 6u);
    // The midpoint of the second pair is the second point itself: local (1,0,0) turns to (0,0,-1)
    // and moves by 10 to (0,0,9).
    EXPECT_NEAR(Distance((vertices[2] + vertices[3]) * 0.5f, {0, 0, 9}), 0.0f, 1e-4f);
    const Bounds bounds = line.WorldBounds();
    // The bounds must allow for the ribbon's width and not just its centre line, or a line at the
    // edge of the view could be culled while part of it still shows.
    for (const Vector3& v : vertices) EXPECT_TRUE(bounds.Contains(v)) << v.x << " " << v.y << " " << v.z;

    // The same points in world space lie around the origin, at the camera: still in view.
    line.useWorldSpace = true;
    // With useWorldSpace on, the object's position at z = 10 and its rotation are ignored. The
    // bounds follow the switch without the line being drawn again.
    EXPECT_NEAR(line.WorldBounds().center.z, 0.0f, 1e-4f);
}

TEST_F(LineRendererTest, VisibilityComesFromThePointsHeadless) {
    LineRenderer& ahead = Line({{-1, 0, 20}, {1, 0, 20}});
    LineRenderer& behind = Line({{-1, 0, -20}, {1, 0, -20}});
    // A line from behind the camera to far in front crosses the view though both ends are out of it.
    LineRenderer& through = Line({{0, 0, -50}, {0, 0, 500}});
    EXPECT_TRUE(ahead.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    EXPECT_TRUE(through.IsVisible());

    // What the render pass would draw: only the lines in view, in the transparent pass.
    RenderQueue queue;
    queue.Build(*camera, Renderer::AllRenderers(world));
    // The lines ahead and through are counted and the one behind is not. None was given a
    // material, and such lines go to the transparent queue.
    EXPECT_EQ(queue.visibleRenderers, 2);
    EXPECT_TRUE(queue.opaque.empty());
    EXPECT_EQ(queue.transparent.size(), 2u);
}

TEST_F(LineRendererTest, OpaqueMaterialDrawsInTheOpaquePass) {
    LineRenderer& line = Line({{-1, 0, 10}, {1, 0, 10}});
    // The pass follows the material: a plain Unlit one is opaque, so the line leaves the
    // transparent queue it would use by default.
    line.SetSharedMaterial(std::make_shared<Material>("Unlit"));
    RenderQueue queue;
    queue.Build(*camera, Renderer::AllRenderers(world));
    EXPECT_EQ(queue.opaque.size(), 1u);
    EXPECT_TRUE(queue.transparent.empty());
}

TEST_F(LineRendererTest, LoopAddsTheClosingSegment) {
    LineRenderer& line = Line({{0, 0, 10}, {1, 0, 10}, {1, 1, 10}});
    line.loop = true;
    std::vector<DrawItem> items;
    line.AppendDrawItems(*camera, items);
    ASSERT_EQ(items.size(), 1u);
    // Two triangles per segment: the three points give two open segments plus the closing one, so
    // 6 instead of 4.
    EXPECT_EQ(items.front().mesh->TriangleCount(), 6u);
}

TEST_F(LineRendererTest, TransformZAlignmentLaysTheRibbonFlatWhateverTheCamera) {
    // A ring on the ground: the object looks down, so the ribbon's face looks up.
    LineRenderer& ring = Line({{-2, 0, 8}, {0, 0, 10}, {2, 0, 8}, {0, 0, 6}});
    ring.loop = true;
    ring.useWorldSpace = true;
    ring.alignment = LineAlignment::TransformZ;
    ring.startWidth = ring.endWidth = 0.4f;
    ring.GetTransform().SetRotation(LookRotation(Vec3::Down, Vec3::Forward));
    // The eye positions include one below the ground at y = -3. A ribbon turned towards the camera
    // would tilt or flip between them, while this one has to stay at y = 0 with its front upwards.
    for (const Vector3& eyePosition : {Vector3{0, 5, -5}, Vector3{9, 1, 8}, Vector3{0, -3, 8}}) {
        camera->GetTransform().SetPosition(eyePosition);
        const std::vector<Vector3> vertices = DrawnVertices(ring);
        // Four points need 10 vertices, not 8, because the first pair is repeated to close the
        // loop.
        ASSERT_EQ(vertices.size(), 10u);
        for (const Vector3& v : vertices) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
        const auto& indices = ring.RibbonMeshData().Indices();
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vector3 front = glm::cross(vertices[indices[t + 1]] - vertices[indices[t]],
                                             vertices[indices[t + 2]] - vertices[indices[t]]);
            EXPECT_GT(front.y, 0.0f);
        }
        // The ring turns by 90 degrees at this point, yet the pair stays 0.4 apart: the ribbon is
        // not widened at corners, where a full mitre would give about 0.57.
        EXPECT_NEAR(Distance(vertices[2], vertices[3]), 0.4f, 1e-4f);
    }
}

TEST_F(LineRendererTest, TooFewPointsDrawNothingAndBadIndicesAreLogged) {
    LineRenderer& line = Line({{0, 0, 10}});
    EXPECT_TRUE(DrawnVertices(line).empty());
    LogCapture log;
    // Writing past the end neither grows the line nor stores the point, and reading past it gives
    // zero. Each call logs one error, and SetPositionCount is the way to make room.
    line.SetPosition(3, {1, 1, 1});
    EXPECT_EQ(line.GetPosition(5), Vec3::Zero);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(line.PositionCount(), 1u);
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 0, 10});
    EXPECT_EQ(DrawnVertices(line).size(), 4u);
}

TEST_F(LineRendererTest, CopiesDrawTheirOwnRibbon) {
    LineRenderer& original = Line({{-1, 0, 10}, {1, 0, 10}});
    original.startWidth = 0.3f;
    SceneObject* copyObject = world.Instantiate(original.Owner());
    ASSERT_NE(copyObject, nullptr);
    LineRenderer* copy = copyObject->GetComponent<LineRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Positions(), original.Positions());
    EXPECT_FLOAT_EQ(copy->startWidth, 0.3f);
    copy->SetPosition(0, {-1, 5, 10});
    std::vector<DrawItem> items;
    original.AppendDrawItems(*camera, items);
    copy->AppendDrawItems(*camera, items);
    ASSERT_EQ(items.size(), 2u);
    // Each renderer needs its own mesh. With a shared one, both draw items would show the same
    // ribbon although the copy's first point has moved up to y = 5.
    EXPECT_NE(items[0].mesh, items[1].mesh);
    EXPECT_NE(original.WorldBounds().Max().y, copy->WorldBounds().Max().y);
}

}  // namespace

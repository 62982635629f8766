#include <gtest/gtest.h>

#include <set>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -20});
        trail = &world.CreateObject("Tracer").AddComponent<TrailRenderer>();
    }

    // Steps `frames` frames, moving the trail's object by `step` before each.
    void Fly(int frames, const Vector3& step) {
        for (int i = 0; i < frames; ++i) {
            trail->GetTransform().SetPosition(trail->GetTransform().Position() + step);
            world.StepFixed(1);
        }
    }

    const Mesh* Drawn() {
        std::vector<DrawItem> items;
        trail->AppendDrawItems(*camera, items);
        return items.empty() ? nullptr : items.front().mesh;
    }

    World world;
    Camera* camera = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsLiveTheirTimeAndNoLonger) {
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    Fly(120, {0.2f, 0, 0});
    // One point a frame, each kept for half a second of 1/60 s frames.
    EXPECT_EQ(trail->PositionCount(), 30);
    EXPECT_LT(trail->AgeOf(0), 0.5f);
    EXPECT_GT(trail->AgeOf(0), 0.45f);
    EXPECT_FLOAT_EQ(trail->AgeOf(trail->PositionCount() - 1), 0.0f);
    EXPECT_EQ(trail->GetPosition(trail->PositionCount() - 1), trail->GetTransform().Position());

    // At rest the points still expire on the game clock, down to the one under the object.
    Fly(40, Vec3::Zero);
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(Drawn(), nullptr);
}

TEST_F(TrailRendererTest, PointsAreLaidOnlyOnceTheObjectIsFarEnoughFromTheLast) {
    trail->time = 10.0f;
    trail->minVertexDistance = 0.1f;
    Fly(30, {0.04f, 0, 0});
    for (int i = 1; i < trail->PositionCount(); ++i)
        EXPECT_GE(Distance(trail->GetPosition(i - 1), trail->GetPosition(i)), 0.1f - 1e-5f);
    // 0.04 a frame lays one point every third frame.
    EXPECT_EQ(trail->PositionCount(), 10);
    // Between points the ribbon still reaches the object itself.
    const Mesh* mesh = Drawn();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 2u * (10 + 1));
}

TEST_F(TrailRendererTest, StoppingEmissionLetsItFadeAndClearOrReenablingEmptiesIt) {
    trail->time = 0.25f;
    Fly(20, {0, 0.5f, 0});
    EXPECT_GT(trail->PositionCount(), 10);
    trail->emitting = false;
    Fly(20, {0, 0.5f, 0});
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(Drawn(), nullptr);

    trail->emitting = true;
    Fly(10, {0, 0.5f, 0});
    EXPECT_GT(trail->PositionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);

    // A pooled tracer switched off and on again somewhere else must not streak back.
    Fly(10, {0, 0.5f, 0});
    trail->Owner().SetActive(false);
    trail->GetTransform().SetPosition({50, 0, 0});
    trail->Owner().SetActive(true);
    world.StepFixed(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{50, 0, 0}));
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoints) {
    trail->time = 100.0f;
    trail->maxPoints = 8;
    Fly(20, {1, 0, 0});
    ASSERT_EQ(trail->PositionCount(), 8);
    EXPECT_EQ(trail->GetPosition(0).x, 13.0f);
    EXPECT_EQ(trail->GetPosition(7).x, 20.0f);

    // A smaller ring keeps the newest points, oldest first.
    trail->maxPoints = 4;
    Fly(1, {1, 0, 0});
    ASSERT_EQ(trail->PositionCount(), 4);
    EXPECT_EQ(trail->GetPosition(0).x, 18.0f);
    EXPECT_EQ(trail->GetPosition(3).x, 21.0f);
}

TEST_F(TrailRendererTest, WidthAndColourFollowAgeFromTheHead) {
    trail->time = 1.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->colorGradient.SetKeys({{Colors::White, 0.0f}, {Colors::White, 1.0f}},
                                 {{1.0f, 0.0f}, {0.0f, 1.0f}});
    Fly(31, {0.5f, 0, 0});  // the oldest point is half a second old
    const Mesh* mesh = Drawn();
    ASSERT_NE(mesh, nullptr);
    const auto& p = mesh->Positions();
    const size_t head = mesh->VertexCount() - 2;
    EXPECT_NEAR(Distance(p[head], p[head + 1]), 1.0f, 1e-4f);
    EXPECT_NEAR(Distance(p[0], p[1]), 0.5f, 1e-3f);
    EXPECT_NEAR(mesh->Colors()[0].a, 0.5f, 1e-3f);
    EXPECT_NEAR(mesh->Colors()[head].a, 1.0f, 1e-4f);
}

TEST_F(TrailRendererTest, BoundsHoldThePointsAndTheHead) {
    trail->time = 10.0f;
    trail->minVertexDistance = 1.0f;
    trail->startWidth = trail->endWidth = 0.4f;
    Fly(25, {0.1f, 0.05f, 0.02f});  // the object ends short of a new point
    const Bounds bounds = trail->WorldBounds();
    for (int i = 0; i < trail->PositionCount(); ++i) EXPECT_TRUE(bounds.Contains(trail->GetPosition(i)));
    EXPECT_TRUE(bounds.Contains(trail->GetTransform().Position()));
    const Mesh* mesh = Drawn();
    ASSERT_NE(mesh, nullptr);
    std::vector<DrawItem> items;
    trail->AppendDrawItems(*camera, items);
    for (const Vector3& v : mesh->Positions())
        EXPECT_TRUE(bounds.Contains(Vector3(items[0].model * Vector4(v, 1))));
    EXPECT_TRUE(trail->IsVisible());
}

TEST_F(TrailRendererTest, AWarmTrailKeepsItsStorage) {
    trail->time = 0.5f;
    trail->maxPoints = 64;
    std::set<const void*> storage;
    Fly(1, {0.3f, 0, 0});
    for (int frame = 0; frame < 200; ++frame) {
        Fly(1, {0.3f, 0, 0});
        const Mesh* mesh = Drawn();
        ASSERT_NE(mesh, nullptr);
        if (frame >= 60) {
            storage.insert(mesh->Positions().data());
            storage.insert(mesh->Colors().data());
        }
    }
    // Past the first life of a point the ring and the mesh's lists only trade places.
    EXPECT_LE(storage.size(), 4u);
}

}  // namespace

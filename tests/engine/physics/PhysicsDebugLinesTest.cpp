// The physics debug view: each kind of collider in its colour, outlines where the
// colliders are, and contact strokes where bodies touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

TEST(PhysicsDebugLinesTest, OutlinesEachKindInItsColourAndMarksContacts) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    PhysicsSystem& physics = PhysicsSystem::Of(world);

    SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});

    SceneObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    crate.AddComponent<BoxCollider>(Vector3{1.0f});
    crate.AddComponent<Rigidbody>();

    SceneObject& zone = world.CreateObject("Zone");
    const Vector3 zoneCentre{6.0f, 2.0f, 0.0f};
    zone.GetTransform().SetPosition(zoneCentre);
    auto& sphere = zone.AddComponent<SphereCollider>();
    sphere.SetRadius(1.5f);
    sphere.SetTrigger(true);

    SceneObject& lift = world.CreateObject("Lift");
    lift.GetTransform().SetPosition({-6.0f, 3.0f, 0.0f});
    lift.AddComponent<BoxCollider>(Vector3{2.0f, 0.2f, 2.0f});
    lift.AddComponent<Rigidbody>().SetKinematic(true);

    world.StepSeconds(0.5);  // the crate settles onto the ground
    std::vector<DebugLine> lines;
    PhysicsDebugLines::Collect(physics, lines);

    auto count = [&](const Color& color) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const DebugLine& l) { return l.color == color; });
    };
    EXPECT_GT(count(PhysicsDebugLines::STATIC_COLOR), 0);
    EXPECT_GT(count(PhysicsDebugLines::KINEMATIC_COLOR), 0);
    EXPECT_GT(count(PhysicsDebugLines::TRIGGER_COLOR), 0);
    EXPECT_GT(count(PhysicsDebugLines::DYNAMIC_COLOR) + count(PhysicsDebugLines::SLEEPING_COLOR), 0);

    // The trigger's outline lies on its sphere.
    for (const DebugLine& line : lines) {
        if (line.color != PhysicsDebugLines::TRIGGER_COLOR) continue;
        EXPECT_NEAR(Magnitude(line.from - zoneCentre), 1.5f, 0.05f);
    }
    // The resting crate touches the ground top: contact strokes start there, along the normal.
    ASSERT_GT(count(PhysicsDebugLines::CONTACT_COLOR), 0);
    for (const DebugLine& line : lines) {
        if (line.color != PhysicsDebugLines::CONTACT_COLOR) continue;
        EXPECT_NEAR(line.from.y, 0.0f, 0.05f);
        EXPECT_NEAR(std::abs(line.to.y - line.from.y), PhysicsDebugLines::CONTACT_NORMAL_LENGTH, 0.05f);
    }

    // The list is appended to, so a caller can keep one buffer and clear it per frame.
    const size_t first = lines.size();
    PhysicsDebugLines::Collect(physics, lines);
    EXPECT_EQ(lines.size(), 2 * first);
}

}  // namespace

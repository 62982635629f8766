// The look-at target sliding between its shoot and fall positions.
#include <gtest/gtest.h>

#include "camera/CamTarget.h"
#include "engine/Transform.h"
#include "engine/World.h"

using namespace engine;
using freefall::CamTarget;

namespace {

TEST(CamTargetTest, SlidesOverHalfASecondOfPhysicsStepsAndRestartsFromWhereItIs) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    SceneObject& object = world.CreateObject("Target");
    CamTarget& target = object.AddComponent<CamTarget>();
    target._shootPosition = {0.0f, 0.0f, 10.0f};
    target._fallPosition = {0.0f, -20.0f, 0.0f};
    // A linear curve makes the way covered proportional to the time, so the part-way position can
    // be worked out exactly.
    target._transitionCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    object.GetTransform().SetPosition(target._shootPosition);
    world.StepFixed(1);

    target.SetMode(CamTarget::EMode::Shoot);  // already there: nothing
    EXPECT_EQ(object.GetTransform().Position(), target._shootPosition);

    // The loops below stop 1e-9 early so that rounding in the summed time does not cost them an
    // extra step.
    const double start = world.GetTime().PhysicsTime();
    target.SetMode(CamTarget::EMode::Fall);
    EXPECT_EQ(target.Mode(), CamTarget::EMode::Fall);
    while (world.GetTime().PhysicsTime() - start < 0.3 - 1e-9) world.StepFixed(1);
    // 0.3 s of 0.5 s is 0.6 of the way: y is -20 * 0.6 = -12 and z is 10 * 0.4 = 4.
    EXPECT_LT(glm::distance(object.GetTransform().Position(), Vector3{0.0f, -12.0f, 4.0f}), 1e-4f);

    // Back to shoot part-way: from where it is, done 0.5 s later.
    const Vector3 midway = object.GetTransform().Position();
    const double back = world.GetTime().PhysicsTime();
    target.SetMode(CamTarget::EMode::Shoot);
    // SetMode only starts the slide; the object first moves with a later step.
    EXPECT_EQ(object.GetTransform().Position(), midway);
    while (world.GetTime().PhysicsTime() - back < 0.48 - 1e-9) world.StepFixed(1);
    // The way back is about 13.4 long and takes the full 0.5 s, not the 0.3 s spent going out. At
    // 0.48 s 0.04 of it is left, about 0.54.
    EXPECT_GT(glm::distance(object.GetTransform().Position(), target._shootPosition), 0.1f);
    while (world.GetTime().PhysicsTime() - back < 0.5 - 1e-9) world.StepFixed(1);
    EXPECT_EQ(object.GetTransform().Position(), target._shootPosition);
    // Further steps must neither overshoot nor start the slide again.
    world.StepFixed(30);
    EXPECT_EQ(object.GetTransform().Position(), target._shootPosition);
}

}  // namespace

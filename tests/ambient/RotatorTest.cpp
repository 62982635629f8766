/*
 * Spins objects for measured times and compares their local rotation with the expected angle.
 * Speed is in turns per second, its sign gives the direction, and the turn is about the object's
 * own axis. Activation starts the spin only if the rotator is authored to play then; otherwise
 * Play does.
 */
#include <gtest/gtest.h>

#include "AmbientFixture.h"
#include "ambient/Rotator.h"
#include "engine/Math.h"

namespace {

using freefall::Rotator;

class RotatorTest : public ambient_test::AmbientFixture {
protected:
    // The fields are set while the object is inactive, because activation reads whether to play.
    Rotator& MakeRotator(float speed, Rotator::Axis axis, bool playWhenActivated = true) {
        engine::SceneObject& object = MakeInactive("Spinner");
        Rotator& rotator = object.AddComponent<Rotator>();
        rotator._speed = speed;
        rotator._aroundAxis = axis;
        rotator._playWhenActivated = playWhenActivated;
        object.SetActive(true);
        return rotator;
    }
};

TEST_F(RotatorTest, HalfTurnPerSecondIs180DegreesPerSecondAboutEachOwnAxis) {
    struct Case {
        Rotator::Axis axis;
        engine::Vector3 vector;
    };
    for (const Case& c :
         {Case{Rotator::Axis::X, engine::Vec3::Right}, Case{Rotator::Axis::Y, engine::Vec3::Up},
          Case{Rotator::Axis::Z, engine::Vec3::Forward}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Rotator& rotator = MakeRotator(0.5f, c.axis);
        // Tilted first, so that a turn about the world axis instead of the own one shows.
        const engine::Quaternion start = engine::Euler(0.0f, 30.0f, 20.0f);
        // Written after activation: the spin builds on the rotation it finds, not on one stored
        // earlier.
        rotator.GetTransform().SetLocalRotation(start);
        StepSeconds(0.5);
        // 0.5 turns a second for 0.5 s is 90°. Multiplying the turn on the right applies it in the
        // object's own frame. This check also proves the direction, since at 180° both directions
        // look the same.
        EXPECT_NEAR(
            engine::Angle(rotator.GetTransform().LocalRotation(), start * engine::AngleAxis(90.0f, c.vector)),
            0.0f, 0.5f);
        StepSeconds(0.5);
        EXPECT_NEAR(engine::Angle(rotator.GetTransform().LocalRotation(),
                                  start * engine::AngleAxis(180.0f, c.vector)),
                    0.0f, 0.5f);
    }
}

TEST_F(RotatorTest, SpinFollowsActivationStopAndPlay) {
    Rotator& rotator = MakeRotator(0.25f, Rotator::Axis::Y);
    StepSeconds(1.0);
    EXPECT_NEAR(rotator.GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);

    rotator.Owner().SetActive(false);
    EXPECT_FALSE(rotator.IsSpinning());
    rotator.Owner().SetActive(true);  // plays again on activation
    StepSeconds(1.0);
    // Deactivation keeps the angle reached, so the second quarter turn adds to the first: 90 + 90
    // = 180.
    EXPECT_NEAR(rotator.GetTransform().LocalEulerAngles().y, 180.0f, 0.5f);

    rotator.Stop();
    StepSeconds(1.0);
    EXPECT_NEAR(rotator.GetTransform().LocalEulerAngles().y, 180.0f, 0.5f);

    // The speed is changed while stopped and takes effect on Play: 180 - 90 = 90.
    rotator.SetSpeed(-0.25f);
    rotator.Play();
    StepSeconds(1.0);
    EXPECT_NEAR(rotator.GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
}

TEST_F(RotatorTest, WaitsForPlayWhenNotPlayedOnActivation) {
    Rotator& rotator = MakeRotator(1.0f, Rotator::Axis::Z, /*playWhenActivated=*/false);
    // At one turn a second, half a second of spinning would leave the object 180° off, as far from
    // the start as possible.
    StepSeconds(0.5);
    EXPECT_FALSE(rotator.IsSpinning());
    EXPECT_NEAR(
        engine::Angle(rotator.GetTransform().LocalRotation(), engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}),
        0.0f, 1e-3f);
}

}  // namespace

/*
 * Steps a world with one virtual camera and reads the pose it computes in State(): following,
 * aiming, shaking, and its registration with CameraBlenderSystem. Follow results are also written
 * to the camera's own transform, whereas noise appears only in State(). Tests of damping first run
 * one step, because the first frame snaps to the goal, and only then move the target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/camera/CameraBlenderSystem.h"
#include "engine/camera/VirtualCamera.h"

namespace {

using engine::Vector3;
using engine::VirtualCamera;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The world comes first because target and camera are created in it. The constructor sets the
// frame length, so tests can compare frame rates.
struct FollowRig {
    engine::World world;
    engine::SceneObject& target = world.CreateObject("Target");
    VirtualCamera& camera = world.CreateObject("Follow Cam").AddComponent<VirtualCamera>();

    explicit FollowRig(double frameSeconds = 1.0 / 60.0) : world(engine::WorldOptions{0, frameSeconds}) {}
};

TEST(VirtualCameraTest, FollowSnapsOnEnableThenDampsPerAxisAndConverges) {
    FollowRig rig;
    rig.camera.follow = &rig.target;
    rig.camera.followOffset = {0, 2, -5};
    rig.camera.followDamping = {0.0f, 0.5f, 1.0f};
    rig.target.GetTransform().SetPosition({3, 0, 0});
    // Without this step the later move would be part of the snap, and no damping would be seen.
    rig.world.StepFixed();
    ExpectNear(rig.camera.State().position, {3, 2, -5});  // no lag on the first frame

    rig.target.GetTransform().SetPosition({13, 10, 5});
    // The remaining gap is 0.01 raised to time over damping. For y that is 0.5 / 0.5, leaving 1%
    // of 10 = 0.1; for z it is 0.5 / 1, leaving 10% of 5 = 0.5.
    rig.world.StepSeconds(0.5);
    // x is rigid; y has covered 99% in its damping time; z, with twice the time, 90%.
    ExpectNear(rig.camera.State().position, {13, 12 - 0.1f, 0 - 0.5f}, 2e-3f);
    rig.world.StepSeconds(2.0);
    ExpectNear(rig.camera.State().position, {13, 12, 0}, 1e-3f);
    // The follow result is the virtual camera's own pose.
    ExpectNear(rig.camera.Owner().GetTransform().Position(), {13, 12, 0}, 1e-3f);
}

TEST(VirtualCameraTest, DampingCoversTheSameShareAtAnyFrameRate) {
    // One result per frame rate: 36 frames of 1/60 s against 12 frames of 1/20 s, both covering
    // 0.6 s.
    Vector3 reached[2];
    const double frames[2] = {1.0 / 60.0, 1.0 / 20.0};
    for (int i = 0; i < 2; ++i) {
        FollowRig rig(frames[i]);
        rig.camera.follow = &rig.target;
        rig.camera.SetFollowDamping(0.8f);
        rig.world.StepFixed();
        rig.target.GetTransform().SetPosition({10, 0, 0});
        rig.world.StepSeconds(0.6);
        reached[i] = rig.camera.State().position;
    }
    EXPECT_NEAR(reached[0].x, reached[1].x, 1e-3f);
    // With 0.6 s of a 0.8 s damping time about 3% of the way is left, so x is near 9.68. The
    // bounds rule out both a snap and a camera that hardly moves.
    EXPECT_GT(reached[0].x, 9.0f);
    EXPECT_LT(reached[0].x, 9.9f);
}

TEST(VirtualCameraTest, OffsetInTargetSpaceTurnsWithTheTarget) {
    FollowRig rig;
    rig.camera.follow = &rig.target;
    rig.camera.followOffset = {0, 0, -5};
    rig.camera.followOffsetInTargetSpace = true;
    rig.target.GetTransform().SetRotation(engine::Euler(0, 90, 0));  // facing +x
    rig.world.StepFixed();
    // Five units behind a target that faces +x is x = -5; an offset in world axes would have given
    // z = -5.
    ExpectNear(rig.camera.State().position, {-5, 0, 0});
    // Nothing moves: the camera leaves its transform untouched.
    const uint64_t version = rig.camera.Owner().GetTransform().Version();
    rig.world.StepFixed(3);
    // An unchanged version means no write happened at all, not even one that stores the same pose
    // again.
    EXPECT_EQ(rig.camera.Owner().GetTransform().Version(), version);
}

TEST(VirtualCameraTest, LookAtFacesTheAimPointAndDampedTurnsConverge) {
    FollowRig rig;
    rig.camera.lookAt = &rig.target;
    rig.camera.lookAtOffset = {0, 0, 0};
    rig.camera.lookAtDamping = 0.5f;
    rig.target.GetTransform().SetPosition({0, 0, 10});
    rig.world.StepFixed();
    // The target lies straight ahead along +z, which corresponds to the identity rotation.
    EXPECT_LT(engine::Angle(rig.camera.State().rotation, engine::IDENTITY_ROTATION), 0.01f);

    rig.target.GetTransform().SetPosition({10, 0, 0});
    const engine::Quaternion facingX = engine::LookRotation(Vector3{1, 0, 0});
    // The turn from +z to +x is 90 degrees, the largest angle the first frame may show.
    float previous = 90.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.world.StepFixed();
        const float angle = engine::Angle(rig.camera.State().rotation, facingX);
        // The angle may only shrink, with a little room for rounding, so an overshoot past the
        // target fails here.
        ASSERT_LE(angle, previous + 1e-3f);
        previous = angle;
    }
    EXPECT_LT(previous, 0.05f);

    // Sitting on the aim point gives no direction: the camera keeps the one it had.
    rig.camera.lookAtOffset = -rig.target.GetTransform().Position();
    // The offset cancels the target's position, so the aim point falls on the origin, where the
    // camera stands.
    rig.world.StepFixed();
    EXPECT_LT(engine::Angle(rig.camera.State().rotation, facingX), 0.05f);
}

TEST(VirtualCameraTest, NoiseIsSmoothBoundedByItsAmplitudeAndInTheCameraFrame) {
    FollowRig rig;
    rig.camera.Owner().GetTransform().SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 90, 0));
    // The forward axis gets no amplitude. With the camera turned by 90 degrees, noise applied in
    // world axes would show up there.
    rig.camera.noise.positionAmplitude = {0.5f, 0.2f, 0.0f};
    rig.camera.noise.positionFrequency = {3.0f, 5.0f, 1.0f};
    rig.camera.noise.rotationAmplitude = {2.0f, 0.0f, 0.0f};
    rig.camera.noise.rotationFrequency = {4.0f, 1.0f, 1.0f};
    const engine::Quaternion base = rig.camera.Owner().GetTransform().Rotation();
    Vector3 previousLocal{0.0f};
    Vector3 largest{0.0f};
    for (int frame = 0; frame < 600; ++frame) {
        rig.world.StepFixed();
        const engine::CameraState& state = rig.camera.State();
        // Back into the camera's frame: right, up, forward.
        const Vector3 local = engine::Inverse(base) * (state.position - Vector3{1, 2, 3});
        // Each axis is held to its own amplitude; the small extra allows for rounding in the
        // rotation back.
        ASSERT_LE(std::fabs(local.x), 0.5f + 1e-5f);
        ASSERT_LE(std::fabs(local.y), 0.2f + 1e-5f);
        ASSERT_NEAR(local.z, 0.0f, 1e-5f);
        // Only one rotation axis shakes, so the total angle is bounded by its 2 degrees.
        ASSERT_LE(engine::Angle(state.rotation, base), 2.0f + 1e-3f);
        // The first frame has no predecessor to compare with.
        if (frame > 0) {
            ASSERT_LT(engine::Distance(local, previousLocal), 0.1f);
        }
        previousLocal = local;
        // Keeps the largest excursion per axis, so that noise stuck near zero cannot pass the
        // bounds above unnoticed.
        largest = glm::max(largest, glm::abs(local));
    }
    // Ten seconds of shaking use a good part of the room.
    EXPECT_GT(largest.x, 0.25f);
    EXPECT_GT(largest.y, 0.1f);
    // The shake stays out of the transform, so damping never chases it.
    ExpectNear(rig.camera.Owner().GetTransform().Position(), {1, 2, 3}, 1e-6f);
}

TEST(VirtualCameraTest, ZeroAmplitudeOrGainMeansNoShake) {
    // Variant 0 has frequencies but no amplitude; variant 1 has amplitudes that a gain of 0
    // cancels.
    for (int variant = 0; variant < 2; ++variant) {
        FollowRig rig;
        rig.camera.Owner().GetTransform().SetPositionAndRotation({1, 2, 3}, engine::Euler(10, 20, 0));
        rig.camera.noise.positionFrequency = Vector3{7.0f};
        rig.camera.noise.rotationFrequency = Vector3{7.0f};
        if (variant == 1) {
            rig.camera.noise.positionAmplitude = Vector3{1.0f};
            rig.camera.noise.rotationAmplitude = Vector3{5.0f};
            rig.camera.noiseAmplitudeGain = 0.0f;
        }
        for (int frame = 0; frame < 100; ++frame) {
            rig.world.StepFixed();
            // Compared exactly, without a tolerance: silent noise must not disturb the pose even
            // by rounding.
            ASSERT_EQ(rig.camera.State().position, (Vector3{1, 2, 3}));
            ASSERT_EQ(rig.camera.State().rotation, rig.camera.Owner().GetTransform().Rotation());
        }
    }
}

TEST(VirtualCameraTest, RegistersWhileLiveAndCopiesKeepTheAuthoredFields) {
    FollowRig rig;
    rig.camera.SetPriority(7);
    // Out of range on purpose; the limit is applied in State().
    rig.camera.fieldOfView = 500.0f;
    rig.world.StepFixed();
    auto& system = engine::CameraBlenderSystem::Of(rig.world);
    EXPECT_EQ(system.VirtualCameraCount(), 1u);
    EXPECT_FLOAT_EQ(rig.camera.State().fieldOfView, 179.0f);  // what a real camera accepts

    engine::SceneObject* copy = rig.world.Instantiate(rig.camera.Owner());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<VirtualCamera>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Priority(), 7);
    // The copy counts as soon as Instantiate returns, with no step in between.
    EXPECT_EQ(system.VirtualCameraCount(), 2u);
    // The copy is the most recent at priority 7.
    EXPECT_EQ(system.HighestPriority(), copied);

    rig.camera.SetEnabled(false);
    // Disabling takes effect on the count at once, whereas the destroyed copy below is checked
    // only after a step.
    EXPECT_EQ(system.VirtualCameraCount(), 1u);
    rig.world.Destroy(*copy);
    rig.world.StepFixed();
    EXPECT_EQ(system.VirtualCameraCount(), 0u);
    // With no camera registered the answer is null, which callers have to handle.
    EXPECT_EQ(system.HighestPriority(), nullptr);
}

}  // namespace

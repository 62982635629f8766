// The characters demo runs headless without a complaint, and its cast does its parts.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "content/demo/CharactersDemoScene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace {

using namespace engine;
using freefall::CharactersDemoCast;
using freefall::CharactersDemoScene;

class CharactersDemoSceneTest : public ::testing::Test {
protected:
    // The render settings are shared by the whole process and outlive the world, so they go back
    // to their defaults here. Otherwise what this scene sets would carry over into later tests.
    void TearDown() override { RenderSettings::Current() = RenderSettingsData{}; }
};

TEST_F(CharactersDemoSceneTest, RunsTenSecondsCleanlyWhileEachActorDoesItsPart) {
    LogCapture log;
    World world(WorldOptions{.seed = 4});
    PhysicsSystem::Of(world);
    const CharactersDemoCast cast = CharactersDemoScene::Build(world);
    ASSERT_NE(cast.aimer, nullptr);
    ASSERT_NE(cast.ragdollHips, nullptr);
    ASSERT_NE(cast.target, nullptr);

    SceneObject* ragdollHead = HumanoidSkeleton::Find(*cast.ragdoll).Bone(HumanoidBone::Head);
    ASSERT_NE(ragdollHead, nullptr);
    ASSERT_NE(cast.ragdollHips->GetComponent<Rigidbody>(), nullptr);
    // Start positions are taken before the first step, so the distances below include any movement
    // in it.
    const Vector3 hipsStart = cast.ragdollHips->GetTransform().Position();
    const Vector3 droneStart = cast.target->GetTransform().Position();

    auto* blender = world.FindObjectOfType<CameraBlender>();
    ASSERT_NE(blender, nullptr);
    int blends = 0;
    // Subscribed before the world takes its first step, so that no handover is missed.
    blender->BlendStarted += [&blends](VirtualCamera*, VirtualCamera*) { ++blends; };

    // One step lets the animator pose the aimer and the scene release the ragdoll. Before it, the
    // forearm and the kinematic flag would still show the state they were built in.
    world.StepFixed(1);
    EXPECT_FALSE(cast.ragdollHips->GetComponent<Rigidbody>()->IsKinematic());
    // The free-fall clip holds the aimer's left arm up and sways it.
    const Transform& leftForearm =
        HumanoidSkeleton::Find(*cast.aimer).Bone(HumanoidBone::LeftLowerArm)->GetTransform();
    // This is a copy of the pose, while leftForearm refers to the live transform, so the sway in
    // the loop is measured against a fixed start.
    const Quaternion forearmStart = leftForearm.LocalRotation();
    EXPECT_GT(Angle(forearmStart, IDENTITY_ROTATION), 45.0f);
    const Quaternion headStart = ragdollHead->GetTransform().Rotation();
    auto* aim = cast.aimer->GetComponent<AimIK>();
    auto* look = cast.aimer->GetComponent<LookAtIK>();
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(look, nullptr);
    float furthest = 0.0f, headTurn = 0.0f, worstAim = 0.0f, worstLook = 0.0f, sway = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        world.StepFixed(1);
        const Vector3 hips = cast.ragdollHips->GetTransform().Position();
        // A NaN has to be caught here, because std::max keeps its first argument when the
        // comparison with a NaN fails. The largest distance would simply stay as it was and the
        // checks after the loop could pass.
        ASSERT_FALSE(glm::any(glm::isnan(hips))) << "frame " << frame;
        furthest = std::max(furthest, Distance(hips, hipsStart));
        headTurn = std::max(headTurn, Angle(headStart, ragdollHead->GetTransform().Rotation()));
        sway = std::max(sway, Angle(forearmStart, leftForearm.LocalRotation()));
        // The hand points at the drone wherever it flies; the head looks its way.
        const Vector3 drone = cast.target->GetTransform().Position();
        // Both angles are taken after the step from the same drone position, and the worst frame
        // is kept, so a single lapse in the ten seconds is enough to fail.
        worstAim = std::max(worstAim, Angle(aim->AimDirection(), drone - aim->AimPosition()));
        worstLook = std::max(worstLook, Angle(look->HeadDirection(), drone - look->HeadPosition()));
    }
    // It tumbles (the head turns over) but stays around where it started, in the picture.
    EXPECT_GT(headTurn, 45.0f);
    // The lower bound shows that the ragdoll is really simulated, and the upper one that it is
    // held near its place: a free fall would pass 2.5 m in under a second.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LT(furthest, 2.5f);
    EXPECT_GT(Distance(cast.target->GetTransform().Position(), droneStart), 0.1f);
    EXPECT_GT(sway, 5.0f);
    auto* trail = cast.target->GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->PositionCount(), 10);
    EXPECT_LT(worstAim, 10.0f);
    // The head gets a much wider limit than the hand, since it only has to face roughly towards
    // the drone.
    EXPECT_LT(worstLook, 45.0f);

    // The director handed the lead over three times (at 1, 5 and 9 s), each a blend.
    EXPECT_EQ(blends, 3);
    ASSERT_NE(blender->ActiveCamera(), nullptr);
    // The last handover comes at 9 s and the run ends at about 10 s, so the camera that took over
    // then must still be in the lead.
    EXPECT_EQ(blender->ActiveCamera()->Owner().Name(), "Side Camera");

    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

}  // namespace

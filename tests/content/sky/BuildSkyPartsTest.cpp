// The sky builder on a headless level: every part it owes the level is there and wired,
// the camera moves between its three views, the cinematics end where the game camera
// takes over, and a fog cloud rising through the player's spot reaches the diver.
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "SkyFixture.h"
#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "content/sky/CameraSweep.h"
#include "content/sky/CloudTemplates.h"
#include "content/sky/GroundTuning.h"
#include "engine/Transform.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CinematicAgent.h"
#include "game/Cinematics.h"
#include "game/FogPhase.h"
#include "world/Cloud.h"
#include "world/CloudSpawner.h"
#include "world/Ground.h"

using namespace engine;
using namespace freefall;

namespace {

// Each test gets a freshly built sky that has already run one frame.
class BuildSkyPartsTest : public SkyFixture {
protected:
    BuildSkyPartsTest() {
        // The base constructor has already set parts.world and parts.root, which the level needs
        // before its sky is built.
        BuildSkyParts(parts);
        StepSeconds(FRAME);
    }

    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
        // Compares the straight-line distance, so the tolerance covers the three axes together and
        // is itself excluded.
        EXPECT_LT(Distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
    }
    static void ExpectFacing(const Quaternion& actual, const Quaternion& expected) {
        EXPECT_LT(Angle(actual, expected), 0.5f);
    }
};

TEST_F(BuildSkyPartsTest, FillsEveryFieldOfTheSkyAndWiresTheCameraRig) {
    // These are fatal because the rest of the test dereferences the parts.
    ASSERT_NE(parts.cameraOperator, nullptr);
    ASSERT_NE(parts.camera, nullptr);
    ASSERT_NE(parts.cameraShaker, nullptr);
    ASSERT_NE(parts.clouds, nullptr);
    ASSERT_NE(parts.ground, nullptr);
    ASSERT_NE(parts.groundIslandMaterial, nullptr);
    ASSERT_NE(parts.cinematics, nullptr);

    // Everything the level owns lives under its root, so unloading takes it.
    for (const Component* part :
         {static_cast<const Component*>(parts.cameraOperator), static_cast<const Component*>(parts.clouds),
          static_cast<const Component*>(parts.ground), static_cast<const Component*>(parts.cinematics)})
        EXPECT_TRUE(part->Owner().IsChildOf(*parts.root)) << part->Owner().Name();

    EXPECT_EQ(CameraOperator::Instance(), parts.cameraOperator);
    EXPECT_EQ(Cinematics::Instance(), parts.cinematics);
    EXPECT_EQ(parts.cameraOperator->Shaker(), parts.cameraShaker);
    // Compares addresses: shaker and camera must sit on the same object, not on two that look
    // alike.
    EXPECT_EQ(&parts.cameraShaker->Owner(), &parts.camera->Owner()) << "the shaker moves the camera itself";
    EXPECT_EQ(Camera::Main(), parts.camera);
    EXPECT_NE(parts.camera->Owner().GetComponent<AudioListener>(), nullptr);
    EXPECT_LT(parts.camera->FieldOfView(), 90.0f);

    // The other tests here look the views up by these names, and each view needs both an anchor
    // and a look target.
    for (const char* name : {"Shoot", "Fall", "Dead"}) {
        const CameraView* view = parts.cameraOperator->GetView(name);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->Anchor) << name;
        EXPECT_TRUE(view->Look) << name;
    }
    ASSERT_NE(parts.cameraOperator->CurrentView(), nullptr);
    // Fall is the view in force straight after the build, before any transition is asked for.
    EXPECT_EQ(parts.cameraOperator->CurrentView()->Name, "Fall");

    // The level run fades the island's "_Color" in fog, and the sky's fog properties.
    EXPECT_TRUE(parts.groundIslandMaterial->IsTransparent());
    const std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->Kind(), ShaderKind::Sky);
    EXPECT_TRUE(sky->HasProperty("_FogFill"));
    // Deep blue overhead, paler at the horizon.
    const Color top = sky->GetColor("_SkyColor");
    const Color horizon = sky->GetColor("_HorizonColor");
    // With a top colour of red 0.1, green 0.3 and blue 0.8, blue leads red by 0.7 and passes. The
    // horizon's red and green must then add up to more than 0.9, which is 0.4 plus 0.5.
    EXPECT_GT(top.b, top.r + 0.3f);
    EXPECT_GT(horizon.r + horizon.g, top.r + top.g + 0.5f);

    EXPECT_LT(parts.ground->Owner().GetTransform().Position().y, -100.0f) << "the land starts far below";
}

TEST_F(BuildSkyPartsTest, TheCameraTravelsBetweenItsViewsAndFiresBothMoments) {
    CameraOperator& rig = *parts.cameraOperator;
    StepSeconds(0.1);
    const CameraView& fall = *rig.GetView("Fall");
    ExpectNear(rig.CamRig().Position(), fall.AnchorPosition(), 1e-3f);

    // The pairs the level run uses: fall to shoot and back, and either to dead.
    struct Move {
        const char* to;
    };
    // The moves form a chain, each starting where the last one ended: Fall to Shoot, Shoot to
    // Fall, then Fall to Dead.
    for (const Move move : {Move{"Shoot"}, Move{"Fall"}, Move{"Dead"}}) {
        int blind = 0;
        int ended = 0;
        // The callbacks capture counters that live for one pass of the loop, so the two seconds
        // stepped below must cover the whole transition.
        rig.TransitionTo(
            move.to, [&blind] { ++blind; }, [&ended] { ++ended; });
        StepSeconds(2.0);
        // Exactly one call each, so a callback that fires twice fails just like one that never
        // fires.
        EXPECT_EQ(blind, 1) << move.to;
        EXPECT_EQ(ended, 1) << move.to;
        const CameraView& view = *rig.GetView(move.to);
        // Position is read from the rig but rotation from the camera's own transform, since the
        // view is split between the two.
        ExpectNear(rig.CamRig().Position(), view.AnchorPosition(), 1e-3f);
        ExpectFacing(rig.CamTransform()->Rotation(), view.ViewRotation());
    }
}

TEST_F(BuildSkyPartsTest, TheViewsFrameTheDiverFromAboveFromBelowAndFromFarther) {
    const Vector3 diver{0.0f, 0.0f, 0.0f};
    // Applies a view, lets it settle for six frames and returns where the diver appears: x and y
    // are fractions of the picture, z is the depth in front of the camera. Each call replaces the
    // view, so the result must be taken before the next one.
    const auto viewport = [this, &diver](const char* name) {
        parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView(name));
        StepSeconds(0.1);
        return parts.camera->WorldToViewportPoint(diver);
    };
    const Vector3 fall = viewport("Fall");
    const Vector3 shoot = viewport("Shoot");
    const Vector3 dead = viewport("Dead");
    // Keeps the diver away from the picture's edges in each view, with more room allowed
    // vertically than horizontally.
    for (const Vector3& seen : {fall, shoot, dead}) {
        EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
        EXPECT_GT(seen.x, 0.2f);
        EXPECT_LT(seen.x, 0.8f);
        EXPECT_GT(seen.y, 0.1f);
        EXPECT_LT(seen.y, 0.9f);
    }
    EXPECT_GT(parts.cameraOperator->GetView("Fall")->AnchorPosition().y, 0.0f) << "looks down on the diver";
    EXPECT_LT(parts.cameraOperator->GetView("Shoot")->AnchorPosition().y, 0.0f) << "looks up past the diver";
    EXPECT_LT(shoot.y, 0.5f) << "the sky above takes most of the shoot view";
    EXPECT_GT(dead.z, fall.z) << "the dead view pulls back";
}

TEST_F(BuildSkyPartsTest, TheIntroSweepsInToTheFallViewAndTheOutroHandsItsLastPoseToTheGameCamera) {
    // The order of the agents matters: the first is the intro, the second the outro.
    CinematicAgent* intro = parts.cinematics->CinematicAgents()[0].Get();
    // Held in a Ref so that the check after playback can tell whether the object still exists.
    const Ref<CinematicAgent> outro = parts.cinematics->CinematicAgents()[1];
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(outro);
    ASSERT_FALSE(intro->Camera()->Enabled());

    int introEnded = 0;
    parts.cinematics->Play(Cinematics::ECinematic::Intro, [&introEnded] { ++introEnded; });
    StepSeconds(FRAME);
    ASSERT_TRUE(intro->Camera()->Enabled());
    // Read only while the intro is still playing; the checks after its end use the callback count
    // instead.
    const Transform& introCamera = intro->Owner().GetTransform();
    const CameraView& fall = *parts.cameraOperator->GetView("Fall");
    EXPECT_GT(Distance(introCamera.Position(), fall.AnchorPosition()), 10.0f) << "starts far off";
    // Still playing a little before its end, then over, right on the fall view.
    StepSeconds(intro->FullDuration() - 0.1);
    EXPECT_EQ(introEnded, 0);
    ExpectNear(introCamera.Position(), fall.AnchorPosition(), 1e-3f);
    ExpectFacing(introCamera.Rotation(), fall.ViewRotation());
    StepSeconds(0.5);
    EXPECT_EQ(introEnded, 1);

    parts.cinematics->Play(Cinematics::ECinematic::Outro, {});
    // Half a second past the end leaves time for the handover to the game camera before the poses
    // are compared.
    StepSeconds(outro->FullDuration() + 0.5);
    ASSERT_TRUE(outro) << "the outro stays: the game camera stands on it";
    EXPECT_FALSE(outro->Camera()->Enabled());
    const Transform& outroCamera = outro->Owner().GetTransform();
    EXPECT_GT(Distance(outroCamera.Position(), fall.AnchorPosition()), 5.0f) << "pulled back";
    // The game camera must take the outro's last pose exactly, or the picture would jump when the
    // outro camera is switched off.
    ExpectNear(parts.cameraOperator->CamRig().Position(), outroCamera.Position(), 1e-3f);
    ExpectFacing(parts.cameraOperator->CamTransform()->Rotation(), outroCamera.Rotation());
    EXPECT_EQ(parts.cameraOperator->CurrentView()->Name, CameraSweep::HANDOVER_VIEW);
}

TEST_F(BuildSkyPartsTest, ASweepToAViewThatIsNotThereWarnsAndLeavesItsCameraAlone) {
    CinematicAgent* intro = parts.cinematics->CinematicAgents()[0].Get();
    CameraSweep* sweep = intro->Owner().GetComponent<CameraSweep>();
    ASSERT_NE(sweep, nullptr);
    // Replaced before Play, so the sweep starts with a name that matches no view.
    sweep->_toView = "Nowhere";
    const Vector3 before = intro->Owner().GetTransform().Position();
    // Opened after the sky is built, so only warnings from this sweep are counted.
    LogCapture log;
    sweep->Play();
    StepSeconds(0.5);
    EXPECT_FALSE(sweep->IsPlaying());
    // Thirty frames are stepped, so exactly one warning also shows that it is not repeated every
    // frame.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings().front().find("Nowhere"), std::string::npos) << log.Warnings().front();
    ExpectNear(intro->Owner().GetTransform().Position(), before, 1e-6f);
}

TEST_F(BuildSkyPartsTest, TheGroundRisesToItsTopWhileTheFakeFogClears) {
    // Reads the shipped tuning, so the expected heights and fog values follow that file.
    const GroundTuning tuning = GroundTuning::Load(GroundTuning::ShippedPath());
    Ground& ground = *parts.ground;
    ASSERT_TRUE(ground._fakeFog);
    const float startFog = ground._fakeFog->GetColor().a;
    // The first bound is the fog's opacity at the start, the second its opacity once the ground
    // has risen.
    EXPECT_NEAR(startFog, tuning.fakeFogBounds[0], 1e-4f);
    EXPECT_NEAR(ground.Owner().GetTransform().Position().y, tuning.startAltitude, 1e-3f);

    // The rise is set to 2 s before it starts; stepping 2.5 s below leaves a margin past its end.
    ground.SetDuration(2.0f);
    ground.Play();
    StepSeconds(2.5);
    EXPECT_NEAR(ground.Owner().GetTransform().Position().y, tuning.maxAltitude, 5.0f);
    EXPECT_NEAR(ground._fakeFog->GetColor().a, tuning.fakeFogBounds[1], 0.02f);
    // Still below the diver's spot, with the island's hills and trees.
    EXPECT_LT(ground.Owner().GetTransform().Position().y + tuning.islandHeight * 2.0f, 0.0f);
}

TEST_F(BuildSkyPartsTest, AFogCloudRisingThroughThePlayersSpotReachesADiverAtTheEdgeOfTheSteeringBox) {
    SceneObject& diver = world.CreateObject("Diver", parts.root);
    // The tag is the one Cloud itself defines for the player, so this bare object can stand in for
    // the diver.
    diver.SetTag(Cloud::PLAYER_TAG);
    diver.SetLayer(GameLayers::HITBOX);
    // The far corner of the shipped steering box, where the smallest fog cloud must still reach.
    diver.GetTransform().SetPosition({2.2f, 0.0f, 2.4f});
    diver.AddComponent<SphereCollider>(0.5f);
    // Kinematic, so neither gravity nor contact moves the diver off the corner being tested.
    diver.AddComponent<Rigidbody>().SetKinematic(true);

    auto phase = std::make_shared<FogPhase>();
    phase->SetDelayBeforeCloud(0.5f);
    phase->SetFogApparitionTime(0.5f);
    phase->SetFogDurationTime(2.0f);
    parts.clouds->FogCloud(phase);

    bool fogging = false;
    // Looks after every frame for at most 720 frames, or 12 seconds, and stops at the first hit. A
    // single look at the end could miss fog that had already passed.
    for (int frame = 0; frame < 60 * 12 && !fogging; ++frame) {
        StepSeconds(FRAME);
        // Searches the copies of every template, so the test does not depend on which shape the
        // spawner picks for the fog cloud.
        for (const Ref<SceneObject>& cloudTemplate : parts.clouds->_cloudTemplates) {
            const Pool::PoolData* copies = pool.FindPool(*cloudTemplate);
            // A template without a pool has no copies to look at.
            if (copies == nullptr) continue;
            for (const Ref<SceneObject>& copy : copies->Alive) {
                // An entry may refer to an object that is gone, so it is tested before its Cloud
                // is read.
                if (copy && copy->GetComponent<Cloud>()->IsFogging()) fogging = true;
            }
        }
    }
    EXPECT_TRUE(fogging) << "the fog cloud never touched the diver";
}

}  // namespace

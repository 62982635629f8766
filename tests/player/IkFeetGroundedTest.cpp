// Feet and body of a standing humanoid kept on the walkable colliders under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ik/BipedIK.h"
#include "engine/physics/LayerMask.h"
#include "player/IkFeetGrounded.h"
#include "player/IkFeetGroundedSystem.h"
#include "tests/LogCapture.h"
#include "tests/player/IkHelperFixture.h"

using namespace engine;
using freefall::IkFeetGrounded;

namespace {

// Checks a helper that probes for ground under a humanoid's feet and drives a biped solver through
// three target objects, one per foot and one for the body. Tests place colliders or tagged spots,
// step frames and compare the targets, the weights and the solved bones. Weights and targets ease
// over time, so most tests let seconds pass before checking a resting state, and others follow the
// easing frame by frame. A surface's height plus this constant gives the height a foot target
// should settle at.
constexpr float SOLE = 0.08f;  // the foot bone's height above the sole

// The humanoid stands with its root `height` up, its feet 0.08 m above that.
struct FeetRig : player_test::IkHelperRig {
    // The solver is a member with an initializer, so it exists before this body runs and is set up
    // before the helper is added. The mask limits ground to the walkable layer.
    explicit FeetRig(float height = 0.0f) {
        character.GetTransform().SetPosition({0.0f, height, 0.0f});
        biped.SetUpHumanoid(skeleton);
        feet = &character.AddComponent<IkFeetGrounded>();
        feet->_world = LayerMask::Of({WALKABLE});
        feet->_leftFootOffset = {0.0f, SOLE, 0.0f};
        feet->_rightFootOffset = {0.0f, SOLE, 0.0f};
    }

    // The target must exist; the helper creates its targets during the first frame, so step before
    // calling this.
    Vector3 TargetPosition(const SceneObject* target) const { return target->GetTransform().Position(); }
    // Predicts a weight one frame on. Feed the result back in to follow several frames: a step
    // starts from the current weight, so the weight nears its goal ever more slowly. That is why
    // settled weights are checked against bounds such as 0.99 or 0.01.
    float EasedToward(float weight, float to) const {
        return SmoothStep(weight, to, static_cast<float>(FRAME) * feet->_dynamic);
    }

    BipedIK& biped = character.AddComponent<BipedIK>();
    IkFeetGrounded* feet = nullptr;
};

// Stands the character 0.1 m up, which puts the foot bones at 0.18. Tests that need another height
// or a fresh rig per case build a FeetRig themselves.
class IkFeetGroundedTest : public ::testing::Test, public FeetRig {
protected:
    IkFeetGroundedTest() : FeetRig(0.1f) {}
};

TEST_F(IkFeetGroundedTest, EachFootStandsOnTheWalkableSurfaceUnderIt) {
    Ground("floor", 0.0f, 0.0f, 0.1f);
    // The top at 0.15 lies above the sole at 0.1 but below the foot bone at 0.18, so the foot has
    // to be lifted by 0.05.
    Ground("step", -0.1f, 0.0f, 0.15f, {0.16f, 0.5f, 0.4f});   // 0.03 m under the left foot
    Ground("crate", 0.1f, 0.0f, 0.4f, {0.3f, 1.0f, 0.4f}, 0);  // not walkable
    StepFrames(1);
    // The character's own body is no ground either, even one given a collider later.
    Bone(HumanoidBone::Hips).SetLayer(WALKABLE);
    // The box hangs down from the hips on the walkable layer, around the place where the feet are
    // probed. If the character's own colliders counted, the feet would find this one.
    Bone(HumanoidBone::Hips).AddComponent<BoxCollider>(Vector3{0.4f, 1.2f, 0.3f}, Vector3{0.0f, -0.5f, 0.0f});

    SceneObject* left = feet->LeftFootTarget();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Name(), IkFeetGrounded::LEFT_FOOT_TARGET);
    // The targets hang beside the character, not under it, so they do not move along with it.
    EXPECT_EQ(left->Parent(), &stage);
    EXPECT_EQ(feet->RightFootTarget()->Name(), IkFeetGrounded::RIGHT_FOOT_TARGET);
    EXPECT_EQ(feet->BodyTarget()->Name(), IkFeetGrounded::BODY_TARGET);
    EXPECT_EQ(biped.leftFoot.target.Get(), left);
    EXPECT_EQ(biped.rightFoot.target.Get(), feet->RightFootTarget());
    EXPECT_EQ(biped.body.target.Get(), feet->BodyTarget());
    EXPECT_GT(feet->LeftFootWeight(), 0.0f);

    StepSeconds(4.0);
    EXPECT_GT(feet->LeftFootWeight(), 0.99f);
    EXPECT_GT(feet->RightFootWeight(), 0.99f);
    // The left target settles at 0.15 + 0.08 = 0.23 and the right at 0.18, the height at which the
    // foot already stood. The crate, with its top at 0.4, changes nothing.
    EXPECT_LT(Distance(TargetPosition(left), {-0.1f, 0.15f + SOLE, 0.0f}), 1e-4f);
    EXPECT_LT(Distance(TargetPosition(feet->RightFootTarget()), {0.1f, 0.1f + SOLE, 0.0f}), 1e-4f);
    // The left knee bends to lift the foot onto the step; the right leg stays straight.
    EXPECT_NEAR(BonePosition(HumanoidBone::LeftFoot).y, 0.15f + SOLE, 1e-3f);
    EXPECT_NEAR(BonePosition(HumanoidBone::RightFoot).y, 0.1f + SOLE, 1e-4f);
    EXPECT_GT(BonePosition(HumanoidBone::LeftLowerLeg).z, 0.05f);
    EXPECT_FALSE(feet->BodyTarget() == nullptr);
    // The body target exists even with body alignment off, but its weight stays at exactly zero.
    EXPECT_EQ(feet->BodyWeight(), 0.0f);
}

TEST(IkFeetGroundedAlone, WithNothingUnderItAFootLetsGoAndItsTargetDriftsToTheProbe) {
    FeetRig rig(0.1f);
    // Turned to face +x, so the character's right is world -z.
    rig.character.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    rig.feet->_leftFootOffset = {0.05f, SOLE, 0.2f};
    // The offset's sideways and forward parts turn with the character: 0.05 to the right becomes
    // -0.05 on world z, and 0.2 forward becomes 0.2 on world x. Its height is not part of the
    // probe; it is added to the surface found.
    const Vector3 probe = rig.BonePosition(HumanoidBone::LeftFoot) + Vector3{0.2f, 0.0f, -0.05f};
    BoxCollider& floor = rig.Ground("floor", 0.0f, 0.0f, 0.1f);
    rig.StepSeconds(3.0);
    ASSERT_GT(rig.feet->LeftFootWeight(), 0.95f);
    const Vector3 standing = rig.TargetPosition(rig.feet->LeftFootTarget());
    // The floor at 0.1 is 0.08 below the foot bone, and the sole offset adds the same amount back.
    EXPECT_LT(Distance(standing, probe + Vector3{0.0f, -0.08f + SOLE, 0.0f}), 1e-3f);

    floor.SetEnabled(false);
    // Weight and position ease by different rules. The weight follows SmoothStep, while the
    // distance to the probe shrinks by the fixed share FRAME x _dynamic per frame.
    float weight = rig.feet->LeftFootWeight();
    float distance = Distance(rig.TargetPosition(rig.feet->LeftFootTarget()), probe);
    for (int frame = 0; frame < 3; ++frame) {
        rig.StepFrames(1);
        weight = rig.EasedToward(weight, 0.0f);
        distance *= 1.0f - static_cast<float>(rig.FRAME) * rig.feet->_dynamic;
        EXPECT_NEAR(rig.feet->LeftFootWeight(), weight, 1e-6f);
        EXPECT_NEAR(Distance(rig.TargetPosition(rig.feet->LeftFootTarget()), probe), distance, 1e-5f);
    }
    rig.StepSeconds(4.0);
    EXPECT_LT(rig.feet->LeftFootWeight(), 0.01f);
    EXPECT_LT(Distance(rig.TargetPosition(rig.feet->LeftFootTarget()), probe), 1e-4f);
}

// Seen from above, the first spot is 0.21 m from the left foot and 0.25 m from the right, while
// the second is 0.30 m from the right. The right foot would prefer the first, but must make do
// with the second because the left has claimed it.
TEST_F(IkFeetGroundedTest, TaggedSpotsWinOverSurfacesAndEachFootClaimsItsOwn) {
    feet->_ikPointTag = "FootSpot";
    Ground("floor", 0.0f, 0.0f, 0.1f);
    SphereCollider& first = Spot("first", {-0.05f, 0.1f, 0.2f}, "FootSpot");  // nearest to both feet
    SphereCollider& second = Spot("second", {0.15f, 0.1f, 0.3f}, "FootSpot");
    Spot("untagged", {0.1f, 0.15f, 0.0f}, "Untagged");  // a plain trigger right at the right foot
    StepFrames(2);
    EXPECT_EQ(feet->RightIkPoint(), &second);
    EXPECT_EQ(feet->LeftIkPoint(), nullptr);  // given up at the end of each frame
    StepSeconds(2.0);
    // The right foot's claim lasts from frame to frame, while the left foot's is empty whenever
    // the frame is over. Read LeftIkPoint between frames and it says nothing about where the left
    // foot stands; its target does.
    EXPECT_EQ(feet->RightIkPoint(), &second);
    EXPECT_LT(Distance(TargetPosition(feet->LeftFootTarget()),
                       first.GetTransform().Position() + Vector3{0.0f, SOLE, 0.0f}),
              1e-4f);
    EXPECT_LT(Distance(TargetPosition(feet->RightFootTarget()),
                       second.GetTransform().Position() + Vector3{0.0f, SOLE, 0.0f}),
              1e-4f);
}

TEST(IkFeetGroundedAlone, TwoFeetNeverShareASpot) {
    struct Case {
        const char* name;
        bool leftGroundedFirst;
        bool leftOnSpot;  // else the right foot keeps it
    };
    const Case cases[] = {
        {"both grounded: the left foot looks first and takes it", true, true},
        {"the right foot holding it keeps it when the left comes down", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeetRig rig(0.1f);
        rig.feet->_ikPointTag = "FootSpot";
        rig.Ground("floor", 0.0f, 0.0f, 0.1f);
        // The spot is nearer to the right foot, 0.16 m against 0.21 m seen from above. In the
        // first case the left foot still gets it, so looking first counts for more than distance.
        SphereCollider& spot = rig.Spot("spot", {0.05f, 0.1f, 0.15f}, "FootSpot");
        const Vector3 onSpot = spot.GetTransform().Position() + Vector3{0.0f, SOLE, 0.0f};
        // In the second case the left foot is off the ground for five frames, long enough for the
        // right foot to claim the spot before the left one looks.
        rig.feet->LeftGrounded = c.leftGroundedFirst;
        rig.StepFrames(5);
        rig.feet->LeftGrounded = true;
        rig.StepSeconds(2.0);
        const Vector3 leftFloor{-0.1f, 0.1f + SOLE, 0.0f};
        const Vector3 rightFloor{0.1f, 0.1f + SOLE, 0.0f};
        EXPECT_LT(Distance(rig.TargetPosition(rig.feet->LeftFootTarget()), c.leftOnSpot ? onSpot : leftFloor),
                  1e-4f);
        EXPECT_LT(
            Distance(rig.TargetPosition(rig.feet->RightFootTarget()), c.leftOnSpot ? rightFloor : onSpot),
            1e-4f);
        // The foot without the spot falls back to the floor and holds no claim.
        EXPECT_EQ(rig.feet->RightIkPoint(), c.leftOnSpot ? nullptr : &spot);
    }
}

TEST(IkFeetGroundedAlone, AnAnimatedStrideIsFollowedOverTheGround) {
    FeetRig rig(0.1f);
    rig.Ground("floor", 0.0f, 0.0f, 0.1f);
    rig.Ground("step", 0.0f, 1.0f, 0.15f, {1.0f, 0.5f, 2.0f});  // from z = 0 on, 0.03 m under the feet
    // The hips sway back and forth on straight legs, so the animated feet slide over the step's edge.
    auto clip = std::make_shared<AnimationClip>("sway");
    const std::string hips = HumanoidSkeleton::Path(HumanoidBone::Hips);
    clip->AddPositionKey(hips, 0.0f, {0.0f, 1.0f, -0.3f})
        .AddPositionKey(hips, 0.5f, {0.0f, 1.0f, 0.3f})
        .AddPositionKey(hips, 1.0f, {0.0f, 1.0f, -0.3f});
    clip->SetWrapMode(WrapMode::Loop);
    auto controller = std::make_shared<AnimatorController>("sway");
    controller->BaseLayer().AddState("Sway", clip);
    rig.character.AddComponent<Animator>().SetController(controller);
    // Lets the weights rise first, so that the frames measured below show the settled stride and
    // not the start.
    rig.StepSeconds(4.0);

    // Starting values lie outside what the feet can reach, so the first frame replaces them. The
    // 120 frames are two seconds, two full rounds of the clip.
    float lowest = 1.0f;
    float highest = 0.0f;
    float back = 1.0f;
    float front = -1.0f;
    for (int frame = 0; frame < 120; ++frame) {
        rig.StepFrames(1);
        const Vector3 foot = rig.BonePosition(HumanoidBone::LeftFoot);
        lowest = std::min(lowest, foot.y);
        highest = std::max(highest, foot.y);
        back = std::min(back, foot.z);
        front = std::max(front, foot.z);
    }
    // The foot follows the stride (eased), standing on the floor behind the edge and on the step past it.
    EXPECT_GT(front - back, 0.2f);
    // On the floor the foot should be at 0.18 and on the step at 0.23. The bands around them also
    // catch a foot that sinks in or floats while crossing the edge.
    EXPECT_GT(lowest, 0.1f + SOLE - 0.005f);
    EXPECT_LT(lowest, 0.1f + SOLE + 0.01f);
    EXPECT_GT(highest, 0.15f + SOLE - 0.01f);
    EXPECT_LT(highest, 0.15f + SOLE + 0.005f);
}

TEST(IkFeetGroundedAlone, AnAlignedBodyFollowsTheFeetDownAndKeepsItsHeightAboveThem) {
    FeetRig rig;
    rig.feet->BodyAligned = true;
    rig.feet->_bodyOffset = {0.0f, 0.0f, 0.1f};
    rig.Ground("low floor", 0.0f, 0.0f, -0.2f);
    rig.StepSeconds(4.0);
    // Feet targets 0.2 m down; the hips' height above them is the animated 1 m less the sole.
    const Vector3 expected{0.0f, -0.2f + SOLE + (1.0f - SOLE), 0.1f};
    EXPECT_LT(Distance(rig.TargetPosition(rig.feet->BodyTarget()), expected), 1e-4f);
    EXPECT_NEAR(rig.feet->BodyWeight(), rig.feet->_bodyWeight, 0.01f);
    // The hips end halfway between the animated height of 1.0 and the goal of 0.8, as the body
    // weight blends the two.
    EXPECT_NEAR(rig.BonePosition(HumanoidBone::Hips).y, 0.9f, 0.005f);
    // The solved pose is not taken for the animated one: the goal stays put.
    rig.StepSeconds(4.0);
    // If the solved hips at 0.9 were read as animation, the height above the feet would shrink to
    // 0.82 and the goal would sink to 0.7, then lower still on later frames.
    EXPECT_LT(Distance(rig.TargetPosition(rig.feet->BodyTarget()), expected), 1e-4f);

    rig.feet->BodyAligned = false;
    const float weight = rig.feet->BodyWeight();
    // Switching alignment off does not drop the weight; it eases out from where it was, one
    // predicted step per frame.
    rig.StepFrames(1);
    EXPECT_NEAR(rig.feet->BodyWeight(), rig.EasedToward(weight, 0.0f), 1e-6f);
    rig.StepSeconds(4.0);
    EXPECT_LT(rig.feet->BodyWeight(), 0.01f);
    EXPECT_NEAR(rig.BonePosition(HumanoidBone::Hips).y, 1.0f, 0.002f);
}

TEST(IkFeetGroundedAlone, AFootNotGroundedOrTheHelperSwitchedOffEasesBackToTheAnimation) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "left foot not grounded");
        FeetRig rig(0.1f);
        rig.feet->BodyAligned = true;
        rig.Ground("floor", 0.0f, 0.0f, 0.1f);
        rig.StepSeconds(3.0);
        if (switchedOff) {
            rig.feet->SetIsEnabled(false);
        } else {
            rig.feet->LeftGrounded = false;
        }
        const Vector3 leftTarget = rig.TargetPosition(rig.feet->LeftFootTarget());
        float left = rig.feet->LeftFootWeight();
        float right = rig.feet->RightFootWeight();
        float body = rig.feet->BodyWeight();
        for (int frame = 0; frame < 3; ++frame) {
            rig.StepFrames(1);
            left = rig.EasedToward(left, 0.0f);
            // With the helper still on, the right foot keeps its starting value here, and the
            // check after the loop asks that its weight has risen above it.
            right = switchedOff ? rig.EasedToward(right, 0.0f) : right;
            // An ungrounded left foot does not release the body: its weight goes on easing towards
            // _bodyWeight, and falls only when the helper is switched off.
            body = switchedOff ? rig.EasedToward(body, 0.0f) : rig.EasedToward(body, rig.feet->_bodyWeight);
            EXPECT_NEAR(rig.feet->LeftFootWeight(), left, 1e-6f);
            EXPECT_NEAR(rig.feet->BodyWeight(), body, 1e-6f);
            if (switchedOff) {
                EXPECT_NEAR(rig.feet->RightFootWeight(), right, 1e-6f);
            }
        }
        if (!switchedOff) {
            EXPECT_GT(rig.feet->RightFootWeight(), right);
        }
        // Exact equality: the left target freezes while its weight eases out. This differs from a
        // grounded foot with nothing under it, whose target moves to the probe.
        EXPECT_EQ(rig.TargetPosition(rig.feet->LeftFootTarget()), leftTarget);
    }
}

TEST(IkFeetGroundedAlone, ItsTargetsGoWithItAndACopyMakesItsOwn) {
    FeetRig rig;
    rig.Ground("floor", 0.0f, 0.0f, 0.0f);
    rig.StepFrames(1);
    // Ref turns empty when its object is destroyed, which is how the end of the test sees that the
    // targets are gone.
    Ref<SceneObject> left = rig.feet->LeftFootTarget();
    Ref<SceneObject> body = rig.feet->BodyTarget();
    ASSERT_TRUE(left);

    // The original already has targets at this point, so a copy that kept the references it was
    // copied with would move the original's feet.
    SceneObject* copy = rig.world.Instantiate(rig.character, &rig.stage);
    ASSERT_NE(copy, nullptr);
    rig.StepFrames(1);
    auto* copied = copy->GetComponent<IkFeetGrounded>();
    ASSERT_NE(copied->LeftFootTarget(), nullptr);
    EXPECT_NE(copied->LeftFootTarget(), left.Get());
    EXPECT_EQ(copy->GetComponent<BipedIK>()->leftFoot.target.Get(), copied->LeftFootTarget());

    // The targets are not children of the character, so destroying it does not take them along;
    // the helper has to remove its own and leave the copy's.
    rig.world.Destroy(rig.character);
    rig.StepFrames(1);
    EXPECT_FALSE(left);
    EXPECT_FALSE(body);
    EXPECT_TRUE(copied->LeftFootTarget() != nullptr);
}

TEST(IkFeetGroundedAlone, WithoutASolverItIsReported) {
    World world{WorldOptions{.fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    LogCapture log;
    SceneObject& walker = world.CreateObject("Walker");
    auto& feet = walker.AddComponent<IkFeetGrounded>();
    // Three frames, one warning: the missing solver is not reported again on later frames, and no
    // targets are created for it.
    world.StepFixed(3);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Walker'"), std::string::npos);
    EXPECT_EQ(feet.LeftFootTarget(), nullptr);
    EXPECT_EQ(feet.LeftFootWeight(), 0.0f);
}

}  // namespace

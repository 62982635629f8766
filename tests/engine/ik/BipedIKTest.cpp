// Biped legs and body: reaching, stretching, the knee's bend, and the body offset.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ik/BipedIK.h"
#include "tests/LogCapture.h"
#include "tests/engine/ik/IkTestRig.h"

using namespace engine;

namespace {

// Only the bones are set up here. Each test sets a target and raises positionWeight itself, as a
// limb without weight is left alone.
BipedIK& AddBiped(iktest::Rig& rig) {
    auto& biped = rig.character.AddComponent<BipedIK>();
    biped.SetUpHumanoid(rig.skeleton);
    return biped;
}

// The knee's offset from the line through hip and ankle.
Vector3 KneeBend(const iktest::Rig& rig) {
    const Vector3 hip = rig.BoneTransform(HumanoidBone::LeftUpperLeg).Position();
    const Vector3 knee = rig.BoneTransform(HumanoidBone::LeftLowerLeg).Position();
    const Vector3 ankle = rig.BoneTransform(HumanoidBone::LeftFoot).Position();
    // Drops the part along the leg, leaving the side the knee points to. With the hip at (0, 1,
    // 0), the ankle at the origin and the knee at (0, 0.5, 0.3) this gives (0, 0, 0.3); a straight
    // leg gives about zero.
    return ProjectOnPlane(knee - hip, Normalized(ankle - hip));
}

TEST(BipedIKTest, TheFootReachesItsTargetAndKeepsItsWorldRotation) {
    iktest::Rig rig;
    Transform& foot = rig.BoneTransform(HumanoidBone::LeftFoot);
    // A turned foot makes the rotation check mean something: the thigh and shin rotate above it,
    // so the solver has to turn the foot back to hold its world rotation.
    foot.SetLocalRotation(Euler(10.0f, 20.0f, 0.0f));
    const Quaternion footRotation = foot.Rotation();
    // Measured from the animated foot, before the step moves it, and near enough for the bent leg
    // to reach.
    const Vector3 goal = foot.Position() + Vector3{-0.1f, 0.35f, 0.2f};
    BipedIK& biped = AddBiped(rig);
    biped.leftFoot.target = &rig.Target(goal);
    biped.leftFoot.positionWeight = 1.0f;
    rig.world.StepFixed();
    EXPECT_LT(Distance(foot.Position(), goal), 0.01f);
    EXPECT_LT(Angle(foot.Rotation(), footRotation), 0.01f);
    // The other leg had no weight.
    EXPECT_EQ(rig.BoneTransform(HumanoidBone::RightUpperLeg).LocalRotation(), IDENTITY_ROTATION);
}

TEST(BipedIKTest, AnUnreachableTargetStretchesTheLegStraightTowardsIt) {
    // One goal lies far below and one far out to the side, both well beyond the leg's 0.87.
    for (const Vector3 goal : {Vector3{-0.1f, -2.0f, 0.3f}, Vector3{-3.0f, 0.95f, 0.0f}}) {
        iktest::Rig rig;
        BipedIK& biped = AddBiped(rig);
        biped.leftFoot.target = &rig.Target(goal);
        biped.leftFoot.positionWeight = 1.0f;
        rig.world.StepFixed();
        const Vector3 hip = rig.BoneTransform(HumanoidBone::LeftUpperLeg).Position();
        const Vector3 ankle = rig.BoneTransform(HumanoidBone::LeftFoot).Position();
        // An overstretched triangle can push a cosine out of range and give NaN, which would
        // spread to child bones, so the whole pose is checked. Index 6, for example, is column 1,
        // row 2.
        for (const Matrix4& bone : rig.LocalPose()) {
            for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(bone[i / 4][i % 4]));
        }
        // Thigh and shin in one line add up to 0.87. The leg must come out at its full length:
        // neither short of it nor scaled to get nearer the goal.
        EXPECT_NEAR(Distance(hip, ankle), 0.87f, 1e-3f);
        EXPECT_LT(Angle(ankle - hip, goal - hip), 0.1f);
        EXPECT_LT(Magnitude(KneeBend(rig)), 1e-3f);
    }
}

TEST(BipedIKTest, TheKneeBendsTowardsItsHint) {
    struct Case {
        const char* name;
        Vector3 hintOffset;  // from the hip; zero: no hint object
        Vector3 bendDirection;
        Vector3 expected;
    };
    const Case cases[] = {
        {"default bend direction", Vec3::Zero, Vec3::Forward, Vec3::Forward},
        {"bend direction backwards", Vec3::Zero, Vec3::Back, Vec3::Back},
        {"hint object out to the side", {-1.0f, -0.3f, 0.0f}, Vec3::Forward, Vec3::Left},
        {"hint object behind wins over the direction", {0.0f, -0.4f, -1.0f}, Vec3::Forward, Vec3::Back},
    };
    for (const Case& c : cases) {
        iktest::Rig rig;
        const Vector3 hip = rig.BoneTransform(HumanoidBone::LeftUpperLeg).Position();
        BipedIK& biped = AddBiped(rig);
        // Only 0.6 below the hip, so a leg of 0.87 has to bend. With equal halves of 0.435 the
        // knee would stand out by about 0.315, well over the 0.2 asked for below.
        biped.leftFoot.target = &rig.Target(hip + Vector3{0.0f, -0.6f, 0.0f});
        biped.leftFoot.positionWeight = 1.0f;
        biped.bendDirection = c.bendDirection;
        // A zero offset leaves the hint unset, so bendDirection decides. The hints also have a
        // downward part, which must not count: the leg runs straight down, and only the sideways
        // part can steer the knee.
        if (c.hintOffset != Vec3::Zero) biped.leftKneeHint = &rig.Target(hip + c.hintOffset);
        rig.world.StepFixed();
        const Vector3 bend = KneeBend(rig);
        // Checked before the angle, because the direction of a nearly zero bend would mean
        // nothing.
        EXPECT_GT(Magnitude(bend), 0.2f) << c.name;
        EXPECT_LT(Angle(bend, c.expected), 1.0f) << c.name;
    }
}

TEST(BipedIKTest, TheBodyMovesTheHipsAndTheFeetStillReachTheirTargets) {
    iktest::Rig rig;
    const Vector3 leftGoal = rig.BoneTransform(HumanoidBone::LeftFoot).Position() + Vector3{0.0f, 0.1f, 0.1f};
    // The right foot's goal is where it already stands, so it has to stay planted while the hips
    // sink above it.
    const Vector3 rightGoal = rig.BoneTransform(HumanoidBone::RightFoot).Position();
    const Vector3 hips = rig.BoneTransform(HumanoidBone::Hips).Position();
    // At the body weight of 0.5 set below, the hips should go half of this way: 0.125 down and
    // 0.025 forward.
    const Vector3 lowered = hips + Vector3{0.0f, -0.25f, 0.05f};
    BipedIK& biped = AddBiped(rig);
    biped.leftFoot.target = &rig.Target(leftGoal);
    biped.rightFoot.target = &rig.Target(rightGoal);
    biped.body.target = &rig.Target(lowered);
    // Targets were set through the members and weights go through Effector(), so this also checks
    // that both reach the same effectors.
    biped.Effector(BipedEffector::LeftFoot).positionWeight = 1.0f;
    biped.Effector(BipedEffector::RightFoot).positionWeight = 1.0f;
    biped.Effector(BipedEffector::Body).positionWeight = 0.5f;
    rig.world.StepFixed();
    EXPECT_LT(Distance(rig.BoneTransform(HumanoidBone::Hips).Position(), Lerp(hips, lowered, 0.5f)), 1e-4f);
    // The feet hang from the hips, so the legs must be solved after the body has moved. Otherwise
    // the feet would be carried off their goals by the hips' shift.
    EXPECT_LT(Distance(rig.BoneTransform(HumanoidBone::LeftFoot).Position(), leftGoal), 0.01f);
    EXPECT_LT(Distance(rig.BoneTransform(HumanoidBone::RightFoot).Position(), rightGoal), 0.01f);
    // Lowered hips bend both knees forwards.
    EXPECT_GT(rig.BoneTransform(HumanoidBone::RightLowerLeg).Position().z, 0.05f);
}

TEST(BipedIKTest, AFootBoneWithoutLegAboveItIsReported) {
    iktest::Rig rig;
    // Has to exist before the step, which is when the solver tries to bind and warns.
    LogCapture log;
    BipedIK& biped = AddBiped(rig);
    biped.leftFoot.bone = &rig.Bone(HumanoidBone::Hips);  // only the character root above it
    // Two steps, so a warning repeated each frame would show up as a second entry.
    rig.world.StepFixed(2);
    EXPECT_FALSE(biped.IsBound());
    // ASSERT rather than EXPECT, since the next line reads entry 0.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("left foot"), std::string::npos);
}

}  // namespace

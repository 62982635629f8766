// The character's ragdoll: frozen while alive, limp and pushed at death, the timed
// shrink-and-sink, and a clean new life for a character handed out again by the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "tests/LogCapture.h"
#include "tests/world/RagdollFixture.h"

using namespace engine;
using freefall::RagdollControl;

namespace {

// Follows a character's ragdoll through its life: kinematic bodies that hold the pose, limp bodies
// after ActivateRagdoll, an optional push, then the disappearance, which ends with OnEndDisappear.
// Some tests use a character in the scene; others draw a copy from the pool, return it and draw it
// again to see that nothing of the old life remains. The helpers compare the bones with the pose
// the control recorded, and the bodies with the expected kinematic state. Times are counted in
// simulated seconds.
class RagdollControlTest : public world_test::RagdollFixture {
protected:
    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                           const char* what) {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }

    // Compares each bone with the local pose recorded in the control, so it holds wherever the
    // character stands.
    static void ExpectAtRest(const RagdollControl& control) {
        for (const RagdollControl::TransformInfo& info : control.TransformInfos()) {
            const Transform& bone = info._bone->GetTransform();
            ExpectNear(bone.LocalPosition(), info._localPosition, 1e-4f, info._bone->Name().c_str());
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is what must be close to one.
            EXPECT_NEAR(std::abs(glm::dot(bone.LocalRotation(), info._localRotation)), 1.0f, 1e-5f)
                << info._bone->Name();
            ExpectNear(bone.LocalScale(), info._localScale, 1e-6f, info._bone->Name().c_str());
        }
    }

    static void ExpectAllKinematic(const RagdollControl& control, bool kinematic) {
        for (const Ref<Rigidbody>& body : control._rigidbodies) {
            EXPECT_EQ(body->IsKinematic(), kinematic) << body->Owner().Name();
        }
    }
};

TEST_F(RagdollControlTest, WhileAliveTheBodiesAreKinematicAndHoldTheirBones) {
    SceneObject& enemy = MakeCharacter("Enemy");
    RagdollControl& control = Control(enemy);
    // Can be set here because MakeCharacter leaves a scene character inactive; the control wakes
    // with this value.
    control._useGravity = false;
    enemy.SetActive(true);
    StepSeconds(0.1);

    ASSERT_EQ(control._rigidbodies.size(), 11u);
    ASSERT_EQ(control.Colliders().size(), control._rigidbodies.size());
    ASSERT_EQ(control.TransformInfos().size(), control._rigidbodies.size());
    // The three lists run in parallel: index i gives a body, its collider and the rest pose of its
    // bone. Other tests rely on this when they pick colliders by index.
    for (size_t i = 0; i < control._rigidbodies.size(); ++i) {
        const Rigidbody& body = *control._rigidbodies[i];
        EXPECT_TRUE(body.IsKinematic()) << body.Owner().Name();
        EXPECT_FALSE(body.UseGravity()) << body.Owner().Name();
        ASSERT_TRUE(control.Colliders()[i]);
        EXPECT_EQ(control.Colliders()[i]->AttachedRigidbody(), &body);
        EXPECT_EQ(control.TransformInfos()[i]._bone.Get(), &body.Owner());
    }
    // The hips come first, which is why front() stands for them below.
    EXPECT_EQ(&control._rigidbodies.front()->Owner(), &Hips(enemy));

    // Moving the character carries the frozen bodies with their bones.
    enemy.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    StepSeconds(0.5);
    ExpectAtRest(control);
    EXPECT_NEAR(control._rigidbodies.front()->Position().x, 3.0f, 1e-4f);
}

TEST_F(RagdollControlTest, ActivateRagdollMakesEveryBodyLimpAndSolid) {
    SceneObject& enemy = MakeCharacter("Enemy");
    enemy.SetActive(true);
    StepSeconds(0.1);
    RagdollControl& control = Control(enemy);
    // One collider is made a trigger and another is switched off, so the loop below shows that
    // activation restores both.
    control.Colliders()[2]->SetTrigger(true);
    control.Colliders()[3]->SetEnabled(false);
    const float hipsHeight = Hips(enemy).GetTransform().Position().y;

    control.ActivateRagdoll();
    ExpectAllKinematic(control, false);
    for (const Ref<Collider>& collider : control.Colliders()) {
        EXPECT_TRUE(collider->Enabled());
        EXPECT_FALSE(collider->IsTrigger());
    }
    EXPECT_FALSE(control.Disappears()) << "no disappearance unless asked for";

    // The scene has no floor, so nothing stops the fall.
    StepSeconds(1.0);
    EXPECT_LT(Hips(enemy).GetTransform().Position().y, hipsHeight - 3.0f) << "the limp body falls";
}

TEST_F(RagdollControlTest, EachBodyIsPushedFromACentreThatSinksFurtherFromBodyToBody) {
    // Free bodies without joints, so that each one's velocity shows its own push.
    SceneObject& crate = world.CreateObject("Crate");
    // Inactive while it is put together, so the control wakes with its full list of bodies.
    crate.SetActive(false);
    // The last place is 9 units away in z, chosen to lie outside the push radius.
    const Vector3 places[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 9.0f}};
    RagdollControl& control = crate.AddComponent<RagdollControl>();
    control._useGravity = false;
    control._randomForce = {0.5f, 1.0f};
    control._randomJumpForce = {0.1f, 0.6f};
    for (const Vector3& place : places) {
        SceneObject& ball = world.CreateObject("Ball", &crate);
        ball.GetTransform().SetPosition(place);
        control._rigidbodies.emplace_back(MakeBall(ball).GetComponent<Rigidbody>());
    }
    crate.SetActive(true);
    StepSeconds(0.1);
    control.ActivateRagdoll();

    const Vector3 hit{0.0f, 1.5f, 0.0f};
    const float force = 2.0f;
    Random replay;
    // Copies the state of the shared generator just before the push, so the replay yields the same
    // numbers. Nothing may draw from the shared generator between this line and AddForce.
    replay.SetState(Random::Shared().State());
    control.AddForce(force, hit);
    StepSeconds(0.05);

    // The centre is carried over from body to body: with drops of 0.3 each it would sit at 1.2,
    // 0.9, 0.6 and 0.3. Later bodies are therefore pushed more steeply upwards.
    Vector3 centre = hit;
    for (size_t i = 0; i < control._rigidbodies.size(); ++i) {
        // Each body takes two draws, strength first and then the drop. Swapping them here or in
        // AddForce would put the replay out of step.
        const float strength = replay.Range(control._randomForce.x, control._randomForce.y);
        centre.y -= replay.Range(control._randomJumpForce.x, control._randomJumpForce.y);
        const Vector3 offset = places[i] - centre;
        const float distance = Magnitude(offset);
        // The push fades linearly, to half at half the radius. The lower bound of zero keeps a
        // body beyond the radius from being pulled towards the centre.
        const float push = strength * force * RagdollControl::FORCE_MULTIPLIER *
                           std::max(0.0f, 1.0f - distance / RagdollControl::FORCE_RADIUS);
        // One physics step of the push, on bodies of one kilogram.
        const Vector3 expected = offset / distance * (push * static_cast<float>(Time::PHYSICS_STEP));
        // The tolerance grows with the expected speed, so strong pushes are not judged more
        // strictly than weak ones.
        ExpectNear(control._rigidbodies[i]->Velocity(), expected, 1e-3f * (1.0f + Magnitude(expected)),
                   "body");
    }
    EXPECT_EQ(control._rigidbodies[3]->Velocity(), Vec3::Zero) << "beyond the radius nothing is pushed";
}

TEST_F(RagdollControlTest, DisappearanceWaitsThreeSecondsThenShrinksAndSinksOverFive) {
    SceneObject& enemy = MakeCharacter("Enemy");
    RagdollControl& control = Control(enemy);
    control._useGravity = false;  // the body hangs where it died, so the sink is easy to see
    // Lets ActivateRagdoll start the disappearance by itself.
    control._autoDisappear = true;
    enemy.SetActive(true);
    StepSeconds(0.1);
    int ended = 0;
    control.OnEndDisappear.Add([&ended] { ++ended; });
    Transform& hips = Hips(enemy).GetTransform();
    const Vector3 start = hips.Position();
    const double death = Now();

    control.ActivateRagdoll();
    EXPECT_TRUE(control.Disappears());
    StepSeconds(2.9);
    EXPECT_EQ(hips.LocalScale(), Vec3::One);
    ExpectAllKinematic(control, false);

    // Waits are counted from the moment of death, so the rounding of each wait to whole frames
    // does not add up.
    StepSeconds(death + 5.5 - Now());
    // Once the shrinking starts the bodies are kinematic again, so physics does not fight the
    // scripted sinking.
    ExpectAllKinematic(control, true);
    for (const Ref<Rigidbody>& body : control._rigidbodies) EXPECT_FALSE(body->UseGravity());
    // At 5.5 s, 2.5 of the 5 shrinking seconds have passed: the scale is at one half and the hips
    // are 1.0 lower.
    EXPECT_NEAR(hips.LocalScale().x, 0.5f, 0.02f);
    EXPECT_NEAR(hips.Position().y, start.y - 1.0f, 0.05f);

    // The whole course takes 3 + 5 = 8 s, so the end is bracketed between 7.9 and 8.1.
    StepSeconds(death + 7.9 - Now());
    EXPECT_EQ(ended, 0);
    EXPECT_GT(hips.LocalScale().x, 0.0f);
    StepSeconds(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(hips.LocalScale(), Vec3::Zero);
    EXPECT_NEAR(hips.Position().y, start.y - RagdollControl::DISAPPEAR_SHIFT_DOWN, 0.05f);

    // Once per life in the scene: neither a new call nor a second death starts another.
    control.Disappear(0.0f);
    control.ActivateRagdoll();
    // Longer than a full course of 8 s, so a second disappearance would have had time to report
    // its end.
    StepSeconds(9.0);
    EXPECT_EQ(ended, 1);
}

TEST_F(RagdollControlTest, ACharacterHandedOutAgainStartsWithItsRestPoseFrozenAndCanDisappearAgain) {
    SceneObject& enemyTemplate = MakeCharacter("Enemy", true);
    // Set on the template before the first copy is made, so that the copy starts with it.
    Control(enemyTemplate)._autoDisappear = true;
    SceneObject* enemy = pool.Create(enemyTemplate);
    ASSERT_NE(enemy, nullptr);
    StepSeconds(0.1);
    RagdollControl& control = Control(*enemy);
    int ended = 0;
    // The listener stays on the copy while it goes through the pool, so the same counter reaches
    // two after the second death.
    control.OnEndDisappear.Add([&ended] { ++ended; });
    const Vector3 hipsRest = Hips(*enemy).GetTransform().Position();

    control.ActivateRagdoll();
    control.AddForce(1.0f, hipsRest + Vec3::Forward * 0.3f);
    StepSeconds(8.5);
    ASSERT_EQ(ended, 1);
    ASSERT_EQ(Hips(*enemy).GetTransform().LocalScale(), Vec3::Zero);

    pool.Remove(*enemy);
    // Checked without a step in between: Remove itself restores the pose and freezes the bodies.
    ExpectAtRest(control);
    ExpectAllKinematic(control, true);
    ASSERT_EQ(pool.Create(enemyTemplate), enemy) << "the same copy comes back";
    EXPECT_EQ(enemy->GetTransform().LocalScale(), Vec3::One);
    EXPECT_EQ(Hips(*enemy).GetTransform().LocalScale(), Vec3::One) << "the reused copy is visible";
    EXPECT_FALSE(control.Disappears());
    // A second of simulation would reveal any fall or speed left over from the first life.
    StepSeconds(1.0);
    ExpectAtRest(control);
    ExpectNear(Hips(*enemy).GetTransform().Position(), hipsRest, 1e-4f, "the frozen body does not fall");
    for (const Ref<Rigidbody>& body : control._rigidbodies) EXPECT_EQ(body->Velocity(), Vec3::Zero);

    // The second death goes limp and disappears like the first.
    control.ActivateRagdoll();
    StepSeconds(1.0);
    // One second after death the wait of three seconds is still running, so this drop is the limp
    // fall and not the sinking.
    EXPECT_LT(Hips(*enemy).GetTransform().Position().y, hipsRest.y - 3.0f);
    StepSeconds(7.5);
    EXPECT_EQ(ended, 2);

    const freefall::Pool::PoolData* data = pool.FindPool(enemyTemplate);
    // The end of the disappearance only notifies its listeners; here nobody returns the copy, so
    // it still counts as alive.
    EXPECT_EQ(data->Alive.size(), 1u);
    EXPECT_EQ(data->Destroyed.Count(), 0u);
}

TEST_F(RagdollControlTest, ACorpseClearedMidDisappearanceComesBackWholeAndItsOldTaskStaysGone) {
    SceneObject& enemyTemplate = MakeCharacter("Enemy", true);
    Control(enemyTemplate)._autoDisappear = true;
    SceneObject* enemy = pool.Create(enemyTemplate);
    StepSeconds(0.1);
    RagdollControl& control = Control(*enemy);
    int ended = 0;
    control.OnEndDisappear.Add([&ended] { ++ended; });
    control.ActivateRagdoll();
    StepSeconds(5.0);
    // At 5 s the shrinking is 2 of its 5 seconds in, which puts the scale near 0.6.
    ASSERT_LT(Hips(*enemy).GetTransform().LocalScale().x, 0.9f) << "shrinking when cleared";

    // The screen goes dark: every corpse goes back to the pool, and one is reused at once.
    pool.Remove(*enemy);
    EXPECT_FALSE(enemy->ActiveSelf());
    ExpectAtRest(control);
    ExpectAllKinematic(control, true);
    // Reused without a step in between, which gives the old task no frame in which to notice that
    // its character was inactive.
    ASSERT_EQ(pool.Create(enemyTemplate), enemy);
    // The old task had 3 s left, so 6 s would show it still shrinking the bones or reporting an
    // end.
    StepSeconds(6.0);
    EXPECT_EQ(ended, 0);
    ExpectAtRest(control);
    EXPECT_EQ(Hips(*enemy).GetTransform().LocalScale(), Vec3::One);
}

TEST_F(RagdollControlTest, DisappearingWhileInactiveIsReportedAndLeavesTheLifeUnmarked) {
    SceneObject& enemy = MakeCharacter("Enemy");
    // Capturing starts after the character is built, so only the warning from Disappear is
    // counted.
    LogCapture log;
    Control(enemy).Disappear(1.0f);
    EXPECT_FALSE(Control(enemy).Disappears());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

}  // namespace

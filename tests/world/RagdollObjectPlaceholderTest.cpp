// Placeholders: a life of ten seconds ending in a half-second scale-out, the random
// throw, and a clean new life when the pool hands the copy out again.
#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "tests/world/RagdollFixture.h"
#include "world/RagdollObjectPlaceholder.h"

using namespace engine;
using freefall::RagdollObjectPlaceholder;

namespace {

// Runs pooled shells through their timed lives: thrown if asked, kept at full size, shrunk over
// the last half second and handed back to the pool. The settings belong to the template, so a test
// changes them there before it creates a copy. Tests then step to moments just before and after
// each change, and draw the same copy again to see that scale, timer and speed start afresh.
class RagdollObjectPlaceholderTest : public world_test::RagdollFixture {
protected:
    SceneObject& shell = world.CreateTemplate("Shell");
    RagdollObjectPlaceholder& placeholder = Make();

    RagdollObjectPlaceholder& Make() {
        // A scale other than one shows that the copy returns to its recorded scale and not to a
        // default.
        shell.GetTransform().SetLocalScale(Vector3{2.0f});
        // Without gravity, the speed measured after a throw comes from the throw alone.
        MakeBall(shell, false);
        return shell.AddComponent<RagdollObjectPlaceholder>();
    }
    // Needs at least one copy made before, since the pool has no entry for the shell until then.
    const freefall::Pool::PoolData& Shells() const { return *pool.FindPool(shell); }
};

TEST_F(RagdollObjectPlaceholderTest, ItShrinksOverItsLastHalfSecondAndGoesBackToThePoolAtTen) {
    SceneObject* copy = pool.Create(shell);
    ASSERT_NE(copy, nullptr);
    const double start = Now();
    EXPECT_EQ(copy->GetComponent<RagdollObjectPlaceholder>()->OriginalScale(), Vector3{2.0f});

    // The scale-out starts at 9.5, so 9.45 is just before it.
    StepSeconds(start + 9.45 - Now());
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3{2.0f});
    StepSeconds(start + 9.75 - Now());
    // At 9.75 half of the scale-out is done: 2.0 * 0.5 = 1.0.
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 1.0f, 0.1f) << "half way through the scale-out";
    EXPECT_TRUE(copy->ActiveSelf());
    StepSeconds(start + 10.05 - Now());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(Shells().Alive.size(), 0u);
    EXPECT_EQ(Shells().Destroyed.Count(), 1u);

    // Taken again, it starts whole at its recorded scale.
    ASSERT_EQ(pool.Create(shell), copy);
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3{2.0f});
}

TEST_F(RagdollObjectPlaceholderTest, WithoutScaleOutItKeepsItsSizeAndGoesBackAtItsLifetime) {
    placeholder._useScaleOut = false;
    placeholder._lifetime = 4.0f;
    SceneObject* copy = pool.Create(shell);
    const double start = Now();
    // With a lifetime of 4, a scale-out would have begun at 3.5 and shown clearly by 3.95.
    StepSeconds(start + 3.95 - Now());
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3{2.0f});
    StepSeconds(0.1);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(RagdollObjectPlaceholderTest, ACopyTakenBackEarlyAndHandedOutAgainLivesItsNewLifeInFull) {
    SceneObject* copy = pool.Create(shell);
    StepSeconds(3.0);
    pool.Remove(*copy);
    const double again = Now();
    ASSERT_EQ(pool.Create(shell), copy);
    // The first life had used 3 s, so its end would fall 7 s into the second. At 9.4 the copy must
    // still be out, and at full size because its own scale-out starts at 9.5.
    StepSeconds(again + 9.4 - Now());
    EXPECT_TRUE(copy->ActiveSelf()) << "the first life's end does not cut the second short";
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3{2.0f});
    StepSeconds(again + 10.05 - Now());
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(RagdollObjectPlaceholderTest, WithAddForceEachCopyIsThrownWithASpinFromStandstill) {
    placeholder._addForce = true;
    placeholder._force = 0.5f;
    SceneObject* copy = pool.Create(shell);
    const Rigidbody& body = *copy->GetComponent<Rigidbody>();
    // Read before any step, so the throw must happen while the copy is handed out. Only the length
    // is checked, since the direction is random.
    EXPECT_NEAR(Magnitude(body.Velocity()), 0.5f * RagdollObjectPlaceholder::FORCE_FACTOR, 1e-2f);
    EXPECT_GT(Magnitude(body.AngularVelocity()), 0.0f);

    // A second throw starts from rest, not on top of what the copy kept from its last life.
    pool.Remove(*copy);
    ASSERT_EQ(pool.Create(shell), copy);
    // The body reference is still good because the pool returned the same copy. Speed left from
    // the first throw would add to the second and change this length.
    EXPECT_NEAR(Magnitude(body.Velocity()), 0.5f * RagdollObjectPlaceholder::FORCE_FACTOR, 1e-2f);
}

}  // namespace

/*
 * Exercises the animator's parameter store alone, with no controller attached, so nothing but the
 * test's own calls changes a value. The fixture declares one parameter of each type, and the tests
 * then set, reset, consume, misuse and copy them.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    engine::World world;
    // The world holds the object that carries this component, so it is declared first and outlives
    // the reference.
    engine::Animator& animator = world.CreateObject("player").AddComponent<engine::Animator>();

    void SetUp() override {
        animator.AddFloat("Speed", 1.5f);
        animator.AddInteger("Pose", 2);
        animator.AddBool("Falling", true);
        animator.AddTrigger("Shoot");
    }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator.GetInteger("Pose"), 2);
    EXPECT_TRUE(animator.GetBool("Falling"));
    animator.SetFloat("Speed", -3.0f);
    animator.SetInteger("Pose", 7);
    animator.SetBool("Falling", false);
    EXPECT_EQ(animator.GetFloat("Speed"), -3.0f);
    EXPECT_EQ(animator.GetInteger("Pose"), 7);
    EXPECT_FALSE(animator.GetBool("Falling"));
    // Reset goes back to the declared default, not to zero: Pose returns from 7 to 2.
    animator.ResetParameters();
    EXPECT_EQ(animator.GetInteger("Pose"), 2);
    // Names come back in declaration order.
    EXPECT_EQ(animator.ParameterNames(), (std::vector<std::string>{"Speed", "Pose", "Falling", "Shoot"}));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    EXPECT_FALSE(animator.IsTriggerSet("Shoot"));
    animator.SetTrigger("Shoot");
    // Time alone does not clear a trigger.
    world.StepFixed(3);
    EXPECT_TRUE(animator.IsTriggerSet("Shoot"));
    // Consuming reports whether the trigger was set and clears it in the same call, so the second
    // call gets false.
    EXPECT_TRUE(animator.ConsumeTrigger("Shoot"));
    EXPECT_FALSE(animator.ConsumeTrigger("Shoot"));
    animator.SetTrigger("Shoot");
    animator.ResetTrigger("Shoot");
    EXPECT_FALSE(animator.IsTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesWarnOncePerNameAndReadDefaults) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animator.GetFloat("Missing"), 0.0f);
        animator.SetFloat("Missing", 4.0f);
        EXPECT_EQ(animator.GetInteger("Speed"), 0);  // a float read as an integer
        EXPECT_FALSE(animator.ConsumeTrigger("Falling"));
    }
    // Twelve bad calls give three warnings: one for Missing, shared by its getter and setter, one
    // for Speed read as an integer and one for Falling used as a trigger.
    EXPECT_EQ(log.Warnings().size(), 3u);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator.GetBool("Falling"));
}

TEST_F(AnimatorTest, DuplicateDeclarationIsLoggedAndKeepsTheFirst) {
    LogCapture log;
    animator.AddFloat("Speed", 9.0f);
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    // The rejected duplicate adds no entry, so the count stays at the fixture's four.
    EXPECT_EQ(animator.ParameterCount(), 4u);
}

TEST_F(AnimatorTest, EnabledFlagIsTheComponentsAndCopiesKeepParameters) {
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.Enabled());
    // Parameters can still be written and read while the component is disabled.
    animator.SetInteger("Pose", 5);
    EXPECT_EQ(animator.GetInteger("Pose"), 5);

    engine::SceneObject& enemy = world.CreateTemplate("Enemy");
    auto& authored = enemy.AddComponent<engine::Animator>();
    authored.AddBool("Dead");
    authored.SetBool("Dead", true);
    engine::SceneObject* copy = world.Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    // The copy carries the value set on the template after the declaration.
    EXPECT_TRUE(copy->GetComponent<engine::Animator>()->GetBool("Dead"));
}

}  // namespace

// The warning sign's blink on physics steps: fade in, stay, fade out, rest; hiding winds
// it down from where it is; its up direction stays fixed while shown.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/WidgetGroup.h"
#include "game/WarningCanvas.h"

using namespace freefall;

namespace {

// Puts the sign under a parent object so that a test can turn the parent. The references are
// initialised in the order of declaration, so the world has to come first and the group is on the
// sign before the canvas.
class WarningCanvasTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.seed = 1}};
    engine::SceneObject& parent = world.CreateObject("Plane");
    engine::SceneObject& sign = world.CreateObject("Warning");
    engine::WidgetGroup& group = sign.AddComponent<engine::WidgetGroup>();
    WarningCanvas& canvas = sign.AddComponent<WarningCanvas>();

    void SetUp() override {
        sign.SetParent(&parent);
        // Starts fully transparent, so any opacity seen later comes from the blink.
        group.SetAlpha(0.0f);
    }
    double Now() const { return world.GetTime().GameTime(); }
    // Steps until `seconds` of game time have passed since `from`.
    void StepUntil(double from, double seconds) {
        while (Now() - from < seconds - 1e-9) world.StepFixed(1);
    }
};

// 0.02 / 0.5 is 0.04 of the fade; the remaining 0.01 is for the frame.
constexpr float STEP_SLACK = 0.05f;  // one physics step of 0.02 s as a share of 0.5 s, and a frame

}  // namespace

TEST_F(WarningCanvasTest, BlinksThroughItsFourStagesWhileShown) {
    // Each stage lasts 0.5 s and a cycle 2 s, so 0.25, 0.75, 1.25 and 1.75 are the middles of the
    // four stages, and 2.25 is the middle of the next fade-in.
    const double start = Now();
    canvas.Show();
    EXPECT_TRUE(canvas.IsShowing());
    StepUntil(start, 0.25);
    EXPECT_NEAR(group.Alpha(), 0.5f, STEP_SLACK) << "halfway through the fade-in";
    StepUntil(start, 0.75);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f) << "staying";
    StepUntil(start, 1.25);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.1f) << "halfway through the fade-out";
    StepUntil(start, 1.75);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f) << "resting";
    StepUntil(start, 2.25);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.1f) << "the next blink";

    canvas.Show();  // ignored while showing: no restart
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.1f);
}

TEST_F(WarningCanvasTest, HidingDuringTheFadeInFadesOutFromTheCurrentOpacity) {
    const double start = Now();
    canvas.Show();
    StepUntil(start, 0.2);
    const float reached = group.Alpha();
    // Expected near 0.4. The limits keep the test meaningful: at full opacity the check for a jump
    // further down could not fail.
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.6f);
    canvas.Hide();
    EXPECT_FALSE(canvas.IsShowing());
    float highest = 0.0f;
    const double hiddenAt = Now();
    // Stops just short of the 0.5 s fade. A fade at the usual speed would bring 0.4 down to zero
    // in 0.2 s, so being above zero here shows that the full duration is used.
    while (Now() - hiddenAt < 0.45) {
        world.StepFixed(1);
        highest = std::max(highest, group.Alpha());
    }
    EXPECT_LE(highest, reached + 1e-6f) << "no jump to full opacity";
    EXPECT_GT(group.Alpha(), 0.0f) << "the fade-out takes the fade duration";
    StepUntil(hiddenAt, 0.6);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    StepUntil(hiddenAt, 2.0);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f) << "the blink has ended";
}

TEST_F(WarningCanvasTest, HidingWhileStayingFinishesTheStayThenFadesOutAndEnds) {
    const double start = Now();
    canvas.Show();
    // 0.6 s lies in the stay, which runs from 0.5 to 1.0 s; the fade-out then runs to 1.5 s and is
    // half done at 1.25 s.
    StepUntil(start, 0.6);
    canvas.Hide();
    StepUntil(start, 0.95);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    StepUntil(start, 1.25);
    EXPECT_NEAR(group.Alpha(), 0.5f, 0.1f);
    // A blink that went on would be at the end of its second stay here, at full opacity.
    StepUntil(start, 3.0);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    const double again = Now();
    canvas.Show();
    StepUntil(again, 0.25);
    EXPECT_NEAR(group.Alpha(), 0.5f, STEP_SLACK) << "showing again starts a fresh blink";
}

TEST_F(WarningCanvasTest, KeepsItsUpDirectionWhileShownWhateverTheParentDoes) {
    canvas.SetAlign({1.0f, 0.0f, 0.0f});
    canvas.Show();
    parent.GetTransform().SetEulerAngles({30.0f, 60.0f, 10.0f});
    // The steps give the canvas time to answer the parent's turn, which by itself would carry the
    // child's up direction along.
    world.StepFixed(3);
    const engine::Vector3 up = sign.GetTransform().Up();
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
}

TEST(WarningCanvasWithoutGroupTest, BlinksWithoutAWidgetGroupAndSaysSoOnce) {
    LogCapture log;
    engine::World world(engine::WorldOptions{.seed = 1});
    WarningCanvas& canvas = world.CreateObject("Bare").AddComponent<WarningCanvas>();
    canvas.Show();
    // 120 frames of 1/60 s are 2 s, one whole blink; the same again after hiding lets it run out.
    world.StepFixed(120);
    canvas.Hide();
    world.StepFixed(120);
    EXPECT_FLOAT_EQ(canvas.Opacity(), 0.0f);
    // One warning over 240 frames, not one per step.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

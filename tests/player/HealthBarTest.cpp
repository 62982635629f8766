// The health bar: sliding fills, fading in and out, hiding at zero, and following a
// character while facing along the main camera's view.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"
#include "player/HealthBar.h"
#include "tests/LogCapture.h"

using namespace engine;
using freefall::HealthBar;

namespace {

// Runs a health bar in a small world of its own and reads its three fill images and its group's
// alpha after a counted number of fixed steps. Each test builds a fresh fixture, calls Setup with
// a character or nullptr and a starting value, then drives the bar through Refresh, Show and Hide.
// A step lasts 1/60 s, so timing is checked by step count against a 0.1 s slide and a 0.15 s fade.
// The members stand in dependency order, because the bar's initializer reads the group and images
// built before it.
struct HealthBarFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    SceneObject& barObject = world.CreateObject("HealthBar");
    WidgetGroup& group = barObject.AddComponent<WidgetGroup>();
    Image& fill = world.CreateObject("Fill", &barObject).AddComponent<Image>();
    Image& decrement = world.CreateObject("Decrement", &barObject).AddComponent<Image>();
    Image& increment = world.CreateObject("Increment", &barObject).AddComponent<Image>();
    // The references are set on a plain HealthBar value that is then handed to AddComponent, so
    // they are in place when the component is created rather than patched in afterwards.
    HealthBar& bar = barObject.AddComponent<HealthBar>([this] {
        HealthBar authored;
        authored._canvasGroup = group;
        authored._fillImage = fill;
        authored._decrementImage = decrement;
        authored._incrementImage = increment;
        return authored;
    }());
};

// Tolerance for values read in mid-slide, where step times add up with rounding. End values are
// compared with EXPECT_FLOAT_EQ instead.
constexpr float NEAR = 1e-4f;

TEST(HealthBarTest, ALossSlidesTheMainFillWhileTheDecrementFillDropsAtOnce) {
    HealthBarFixture f;
    f.bar.Setup(nullptr, 1.0f);
    f.bar.Refresh(0.5f);
    EXPECT_FLOAT_EQ(f.decrement.FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), 1.0f);
    EXPECT_FALSE(f.increment.Enabled()) << "nothing is gained";

    f.world.StepFixed(3);  // half of the 0.1 s slide
    // Halfway from 1.0 to 0.5 is 0.75. CurrentValue reports the sliding value, not the target
    // given to Refresh.
    EXPECT_NEAR(f.fill.FillAmount(), 0.75f, NEAR);
    EXPECT_NEAR(f.bar.CurrentValue(), 0.75f, NEAR);
    EXPECT_FLOAT_EQ(f.decrement.FillAmount(), 0.5f);

    // Seven steps make 0.117 s, past the 0.1 s slide, so the value must have landed on its target
    // without overshooting.
    f.world.StepFixed(4);
    EXPECT_FALSE(f.bar.IsRefreshing());
    EXPECT_FLOAT_EQ(f.bar.CurrentValue(), 0.5f);
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), 0.5f);
}

TEST(HealthBarTest, AGainShowsTheIncrementFillAheadAndTheDecrementFillFollowsTheMainOne) {
    HealthBarFixture f;
    f.bar.Setup(nullptr, 0.2f);
    f.bar.Refresh(0.6f);
    EXPECT_TRUE(f.increment.Enabled());
    EXPECT_FLOAT_EQ(f.increment.FillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(f.decrement.FillAmount(), 0.2f) << "a gain does not drop the decrement fill";

    // Halfway from 0.2 to 0.6 is 0.4. On a gain the decrement fill moves up with the main fill,
    // while on a loss it jumps ahead to the target.
    f.world.StepFixed(3);
    EXPECT_NEAR(f.fill.FillAmount(), 0.4f, NEAR);
    EXPECT_NEAR(f.decrement.FillAmount(), 0.4f, NEAR);

    f.world.StepFixed(4);
    EXPECT_FALSE(f.bar.IsRefreshing());
    for (const Image* image : {&f.fill, &f.decrement, &f.increment})
        EXPECT_FLOAT_EQ(image->FillAmount(), 0.6f);
    EXPECT_FALSE(f.increment.Enabled()) << "shown only while the bar is below its target";
}

TEST(HealthBarTest, TheSameValueTwiceStartsOneSlideOnly) {
    HealthBarFixture f;
    f.bar.Setup(nullptr, 1.0f);
    f.bar.Refresh(0.5f);
    f.world.StepFixed(3);
    // The repeated target arrives halfway through. The first slide must run on: 3 + 4 steps give
    // it 0.117 s, whereas one restarted here would have had 0.067 s of the 0.1 s it needs.
    f.bar.Refresh(0.5f);
    f.world.StepFixed(4);  // a restarted slide would still be under way, at 0.625
    EXPECT_FALSE(f.bar.IsRefreshing());
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), 0.5f);
}

TEST(HealthBarTest, ReachingZeroFadesTheBarOutWithoutSlidingTheFill) {
    HealthBarFixture f;
    // Starting from zero alpha gives Show a fade to run; the 12 steps below are 0.2 s, longer than
    // the 0.15 s fade.
    f.group.SetAlpha(0.0f);
    f.bar.Setup(nullptr, 0.4f);
    f.bar.Show();
    EXPECT_TRUE(f.bar.IsShowing());
    f.world.StepFixed(12);
    EXPECT_FLOAT_EQ(f.group.Alpha(), 1.0f);

    f.bar.Refresh(0.3f);
    f.world.StepFixed(2);
    // Two steps into the slide from 0.4 to 0.3 the fill is near 0.367. The value is kept to show
    // that zero stops the slide on the spot instead of finishing it.
    const float fillWhenKilled = f.fill.FillAmount();
    f.bar.Refresh(0.0f);  // the killing hit arrives during a slide
    EXPECT_FALSE(f.bar.IsRefreshing());

    f.world.StepFixed(4);  // 0.067 s into the 0.15 s fade
    EXPECT_TRUE(f.bar.IsShowing());
    // An even fade would stand near 0.56 here, since 0.067 of 0.15 s has passed. IsShowing stays
    // true until the fade has ended.
    EXPECT_GT(f.group.Alpha(), 0.4f);
    EXPECT_LT(f.group.Alpha(), 0.7f);
    f.world.StepFixed(6);
    EXPECT_FALSE(f.bar.IsShowing());
    EXPECT_FLOAT_EQ(f.group.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), fillWhenKilled) << "the fill stays where it was";
}

TEST(HealthBarTest, ABarThatStaysAtZeroSlidesToEmptyAndKeepsShowing) {
    HealthBarFixture f;
    // With the flag off, zero is a target like any other: the fill slides down to it and alpha is
    // left alone.
    f.bar._hideIfZero = false;
    f.bar.Setup(nullptr, 0.4f);
    f.bar.Show();
    f.bar.Refresh(0.0f);
    f.world.StepFixed(12);
    EXPECT_TRUE(f.bar.IsShowing());
    EXPECT_FLOAT_EQ(f.group.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), 0.0f);
}

TEST(HealthBarTest, WhileShowingTheBarStandsAtItsCharacterFacingAlongTheMainCamera) {
    HealthBarFixture f;
    SceneObject& cameraObject = f.world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetRotation(Euler(70.0f, 30.0f, 0.0f));  // looking steeply down
    SceneObject& diver = f.world.CreateObject("Diver");
    diver.GetTransform().SetPosition({1.0f, 50.0f, 2.0f});

    f.bar.Setup(&diver, 1.0f);
    f.world.StepFixed(1);
    EXPECT_EQ(f.barObject.GetTransform().Position(), Vector3(0.0f)) << "a hidden bar stays put";

    f.bar.Show();
    f.world.StepFixed(1);
    // Held by reference, so the checks further down read where the bar is at that moment, not a
    // snapshot.
    const Transform& placed = f.barObject.GetTransform();
    EXPECT_NEAR(Distance(placed.Position(), diver.GetTransform().Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(placed.Forward(), cameraObject.GetTransform().Forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(placed.Up(), cameraObject.GetTransform().Up()), 0.0f, 1e-4f) << "level on screen";

    diver.GetTransform().SetPosition({1.0f, 40.0f, 2.0f});
    f.world.StepFixed(1);
    EXPECT_NEAR(Distance(placed.Position(), diver.GetTransform().Position()), 0.0f, 1e-5f);

    f.bar.Hide();
    // The fade has to finish before the diver moves again. The bar then keeps the height of 40 it
    // last followed and ignores the move to 30.
    f.world.StepFixed(12);
    EXPECT_FALSE(f.bar.IsShowing());
    diver.GetTransform().SetPosition({1.0f, 30.0f, 2.0f});
    f.world.StepFixed(1);
    EXPECT_FLOAT_EQ(placed.Position().y, 40.0f);

    f.world.Destroy(diver);
    f.world.StepFixed(1);
    f.bar.Show();
    f.world.StepFixed(2);  // the character went away: nothing to follow, nothing breaks
    EXPECT_FLOAT_EQ(placed.Position().y, 40.0f);
}

TEST(HealthBarTest, AnInactiveBarTakesNewValuesAtOnceWithoutComplaint) {
    HealthBarFixture f;
    f.bar.Setup(nullptr, 1.0f);
    // No step is taken in this test, so an inactive bar has to change its fills, its showing state
    // and its alpha within the calls themselves.
    f.barObject.SetActive(false);
    LogCapture log;
    f.bar.Refresh(0.25f);
    f.bar.Show();
    EXPECT_FLOAT_EQ(f.fill.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(f.decrement.FillAmount(), 0.25f);
    EXPECT_TRUE(f.bar.IsShowing());
    f.bar.Refresh(0.0f);
    EXPECT_FALSE(f.bar.IsShowing());
    EXPECT_FLOAT_EQ(f.group.Alpha(), 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace

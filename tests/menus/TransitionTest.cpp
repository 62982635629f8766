// Transitions: poses over real time with overshooting curves and delays, the unit of
// move offsets, instant completion, and the two game-time variants.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "menus/Animator.h"
#include "menus/Move.h"
#include "menus/MoveAndFade.h"
#include "menus/Pop.h"
#include "menus/Scale.h"
#include "menus/States.h"
#include "menus/Wait.h"

using namespace VelmoraTools::Menus;

namespace menus_test {
namespace {

// Rises to 1.2 at mid-time and settles on 1: a bounce.
engine::AnimationCurve Overshoot() {
    // The middle key sits at exactly half the time, so tests that step half the duration read the
    // peak of 1.2 itself.
    return engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// Each test gets a started scene with one menu. Transitions pose the menu's body and alpha, which
// the helpers below read back.
class TransitionTest : public MenuFixture {
protected:
    JournalMenu* menu = nullptr;

    void SetUp() override {
        menu = &AddMenu("Panel");
        Start();
    }

    engine::Vector3 BodyScale() const { return menu->Body()->GetTransform().LocalScale(); }
    engine::Vector2 BodyPosition() const { return menu->Body()->LayoutRect()->AnchoredPosition(); }
    void SetBodySize(const engine::Vector2& size) {
        // Centre anchors: the size delta is the size.
        menu->Body()->LayoutRect()->SetSizeDelta(size);
    }
};

TEST_F(TransitionTest, FadeAlphaStaysWithinItsBoundsUnderAnOvershootingCurve) {
    auto fade = MakeFade(0.5f);
    fade->SetCurve(Overshoot());
    menu->Show({}, false, fade);
    // Show applies the starting pose itself, before any frame has run.
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.0f);
    StepSeconds(0.25);
    // The curve gives 1.2 here, and the alpha is held at 1.
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 1.0f);
    StepSeconds(0.25);
    EXPECT_EQ(menu->State(), States::Shown);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 1.0f);
}

TEST_F(TransitionTest, PopScaleFollowsAnOvershootingCurvePastItsEnd) {
    auto pop = std::make_shared<Pop>();
    PopProperties p;
    p.FadeDuration = 0.5f;
    p.ScaleDuration = 0.5f;
    p.ScaleCurve = Overshoot();
    // Both tracks share the curve, which sets them apart: the scale may pass its end while the
    // alpha may not.
    p.FadeCurve = Overshoot();
    pop->SetPopProperties(p);
    menu->Show({}, false, pop);
    EXPECT_EQ(BodyScale(), engine::Vector3(0.0f));
    StepSeconds(0.25);
    EXPECT_NEAR(BodyScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(BodyScale().z, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 1.0f);
    StepSeconds(0.25);
    // An exact comparison, since the last frame has to land on the target and not merely near it.
    EXPECT_EQ(BodyScale(), engine::Vector3(1.0f));
}

TEST_F(TransitionTest, PopTracksStartAfterTheirDelaysAndTheCallbackComesAtTheTotalDuration) {
    auto pop = std::make_shared<Pop>();
    PopProperties p;
    p.FromAlpha = 0.2f;
    p.ToAlpha = 0.8f;
    p.FadeDelay = 0.1f;
    p.FadeDuration = 0.2f;
    p.ScaleDelay = 0.0f;
    p.ScaleDuration = 0.25f;
    pop->SetPopProperties(p);
    // The longer track decides: the fade ends at 0.1 + 0.2 = 0.3 s, the scale at 0.25 s.
    ASSERT_FLOAT_EQ(p.TotalDuration(), 0.3f);

    bool done = false;
    // Played directly and not through Show, so that the test owns the callback.
    pop->Play(*menu, [&done] { done = true; });
    // Frames of 1/60 s: 6 frames = 0.1 s, 12 = 0.2 s, 15 = 0.25 s, 18 = 0.3 s.
    world.StepFixed(5);
    // At 5/60 s the fade is still in its delay and holds its starting alpha, while the scale is
    // already growing.
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.2f);
    EXPECT_GT(BodyScale().x, 0.0f);
    world.StepFixed(7);  // 0.2 s: fade halfway, scale at 0.8
    // The fade is 0.1 s into its 0.2 s, so 0.2 + 0.5 * 0.6 = 0.5; the scale is at 0.2 / 0.25 =
    // 0.8.
    EXPECT_NEAR(AlphaOf(*menu), 0.5f, 1e-4f);
    EXPECT_NEAR(BodyScale().x, 0.8f, 1e-4f);
    world.StepFixed(3);  // 0.25 s: the scale holds its end while the fade goes on
    EXPECT_NEAR(BodyScale().x, 1.0f, 1e-5f);
    // The fade is three quarters done, at about 0.65.
    EXPECT_LT(AlphaOf(*menu), 0.8f);
    EXPECT_FALSE(done);
    world.StepFixed(2);
    // Frame 17, about 0.283 s: one frame short of the total.
    EXPECT_FALSE(done);
    world.StepFixed(1);  // 0.3 s
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.8f);
}

TEST_F(TransitionTest, MoveOffsetsAreInUnitsOfTheBodySize) {
    SetBodySize({500.0f, 1000.0f});
    auto move = std::make_shared<Move>();
    move->SetFrom({0.0f, -1.0f});
    move->SetTo({0.0f, 0.0f});
    move->SetDuration(0.5f);
    move->SetCurve(Overshoot());
    menu->Show({}, false, move);
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, -1000.0f));
    StepSeconds(0.25);  // mid-time: 1.2 of the way, past the resting place
    // 1.2 of the 1000 units from -1000 ends at +200, so positions are not clamped either.
    EXPECT_NEAR(BodyPosition().y, 200.0f, 0.05f);
    StepSeconds(0.25);
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, 0.0f));

    // Sets the starting pose directly, without playing anything.
    move->SetToFrom(*menu);
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, -1000.0f));
}

TEST_F(TransitionTest, MoveAndFadeUsesTheHeightForVerticalOffsets) {
    // Width and height differ, so an offset scaled by the wrong one would show.
    SetBodySize({946.0f, 2048.0f});
    auto moveAndFade = std::make_shared<MoveAndFade>();
    MoveFadeProperties p;
    p.FromAlpha = 1.0f;
    p.ToAlpha = 0.0f;
    p.FromPosition = {0.0f, 0.0f};
    p.ToPosition = {0.0f, -1.0f};
    p.MoveDelay = 0.1f;
    moveAndFade->SetMoveFadeProperties(p);
    menu->ShowImmediately();
    menu->Hide({}, moveAndFade);
    world.StepFixed(5);  // the move has not started: still in its starting pose
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, 0.0f));
    // The fade has no delay and is already under way while the move waits.
    EXPECT_LT(AlphaOf(*menu), 1.0f);
    StepSeconds(0.35);
    EXPECT_EQ(menu->State(), States::Hidden);
    // Hiding puts the body back into the starting pose once the menu is hidden...
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, 0.0f));
    // ...so look at the ending pose directly.
    moveAndFade->SetToTo(*menu);
    EXPECT_EQ(BodyPosition(), engine::Vector2(0.0f, -2048.0f));
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.0f);
}

TEST_F(TransitionTest, ScaleEndsOnItsTargetScale) {
    auto scale = std::make_shared<Scale>();
    scale->SetFrom({0.5f, 0.5f, 1.0f});
    scale->SetTo({2.0f, 2.0f, 1.0f});
    menu->Show({}, false, scale);
    EXPECT_EQ(BodyScale(), engine::Vector3(0.5f, 0.5f, 1.0f));
    StepSeconds(0.25);
    EXPECT_EQ(BodyScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(menu->State(), States::Shown);
}

// With no duration the callback runs inside Play, so a caller must have its own state ready before
// calling it.
TEST_F(TransitionTest, NoDurationCompletesBeforePlayReturns) {
    auto fade = MakeFade(0.0f);
    bool done = false;
    fade->Play(*menu, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 1.0f);

    auto wait = std::make_shared<Wait>();
    wait->SetDuration(0.0f);
    done = false;
    wait->Play(*menu, [&done] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(TransitionTest, WaitStandsStillAtTimeScaleZeroWhileFadeCompletesOnRealTime) {
    JournalMenu& faded = AddMenu("Faded");
    // This menu is added after SetUp has called Start, so it is handed to the manager here.
    manager->AddMenu(faded);
    auto wait = std::make_shared<Wait>();
    wait->SetDuration(0.25f);
    // Stops game time only; StepSeconds still moves real time on.
    world.GetTime().SetTimeScale(0.0);
    menu->Show({}, false, wait);
    faded.Show({}, false, MakeFade(0.25f));

    StepSeconds(0.25);
    EXPECT_EQ(faded.State(), States::Shown);
    StepSeconds(2.0);
    EXPECT_EQ(menu->State(), States::Show);
    // A menu still in transition keeps the manager blocked, even though the other one has
    // finished.
    EXPECT_TRUE(manager->IsBlocked());

    world.GetTime().SetTimeScale(1.0);
    // The wait made no progress while frozen, so its full 0.25 s is counted from here: 0.2 s is
    // too early, 0.05 s more completes it.
    StepSeconds(0.2);
    EXPECT_EQ(menu->State(), States::Show);
    StepSeconds(0.05);
    EXPECT_EQ(menu->State(), States::Shown);
    EXPECT_FALSE(manager->IsBlocked());
}

TEST_F(TransitionTest, AnimatorSetsItsParameterAndWaitsGameTime) {
    // Two classes share the name: this engine component holds the parameters, and the menu
    // transition of that name sets them.
    engine::Animator& animator = menu->Owner().AddComponent<engine::Animator>();
    animator.AddTrigger("Open");
    animator.AddFloat("Speed");
    auto trigger = std::make_shared<VelmoraTools::Menus::Animator>();
    trigger->SetParameterName("Open");
    trigger->SetDuration(0.5f);
    menu->Show({}, false, trigger);
    // The parameter is set as the transition starts, not when its duration is over.
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    StepSeconds(0.25);
    EXPECT_EQ(menu->State(), States::Show);
    StepSeconds(0.25);
    EXPECT_EQ(menu->State(), States::Shown);

    auto speed = std::make_shared<VelmoraTools::Menus::Animator>();
    speed->SetParameterType(VelmoraTools::Menus::Animator::ParameterTypes::Float);
    speed->SetParameterName("Speed");
    speed->SetParameterValueFloat(2.5f);
    speed->SetDuration(0.1f);
    menu->Hide({}, speed);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    world.GetTime().SetTimeScale(0.0);
    StepSeconds(1.0);
    // One real second is ten times the duration, but no game time has passed, so the menu is still
    // hiding.
    EXPECT_EQ(menu->State(), States::Hide);
}

TEST_F(TransitionTest, StoppedTransitionNeverCallsBack) {
    auto fade = MakeFade(0.25f);
    bool done = false;
    fade->Play(*menu, [&done] { done = true; });
    StepSeconds(0.1);
    // Going to the starting pose also stops the running fade. The 0.5 s that follow would be
    // enough to finish it, yet neither the alpha nor the callback moves.
    fade->SetToFrom(*menu);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.0f);
}

}  // namespace
}  // namespace menus_test

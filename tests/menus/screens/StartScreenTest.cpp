/*
 * Runs a level from its start screen: the first tap starts it and hides the screen, and another
 * tap a second later must leave the recorded start time as it was.
 */
#include <gtest/gtest.h>

#include "../../game/LevelRunFixture.h"
#include "menus/States.h"
#include "menus/screens/StartScreen.h"

using VelmoraTools::Menus::States;

namespace {

class StartScreenTest : public game_test::LevelRunFixture {};

}  // namespace

TEST_F(StartScreenTest, TheStartScreensTapBeginsTheLevelOnce) {
    freefall::LevelInfo& run = Build(game_test::Design({10.0f}));
    StepSeconds(0.6);
    ASSERT_EQ(start->State(), States::Shown);
    Tap();
    world.StepFixed();
    EXPECT_TRUE(run.HasStarted());
    EXPECT_TRUE(start->IsHiddenOrAlmost());
    const float startedAt = run.StartedAt();
    StepSeconds(1.0);
    Tap();
    EXPECT_FLOAT_EQ(run.StartedAt(), startedAt) << "the one-shot touch was used up";
}

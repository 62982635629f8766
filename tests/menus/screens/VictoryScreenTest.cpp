/*
 * Gives the victory screen a half-second fade in and taps twice: the tap at 0.2 s falls into the
 * transition and is ignored, the one at about 0.7 s finds the screen shown and hides it.
 */
#include <gtest/gtest.h>

#include "../../game/LevelRunFixture.h"
#include "menus/States.h"
#include "menus/screens/VictoryScreen.h"

using VelmoraTools::Menus::States;

namespace {

class VictoryScreenTest : public game_test::LevelRunFixture {};

}  // namespace

TEST_F(VictoryScreenTest, ATouchDuringTheInTransitionDoesNothingTheNextOneEndsIt) {
    Build(game_test::Design({10.0f}));
    StepSeconds(0.6);
    victory->SetTransitionIn(menus_test::MakeFade(0.5f));
    victory->Show();
    StepSeconds(0.2);
    ASSERT_EQ(victory->State(), States::Show);
    Tap();
    StepSeconds(0.1);
    EXPECT_EQ(victory->State(), States::Show) << "an early touch neither hides it nor moves on";
    StepSeconds(0.4);
    ASSERT_EQ(victory->State(), States::Shown);
    Tap();
    EXPECT_TRUE(victory->IsHiddenOrAlmost());
}

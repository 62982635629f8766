// The screens' numbers on a real level run: the level as players count it and the kills,
// with the level number held through the ending, when the saved progress has already
// moved on to the next level.
#include <gtest/gtest.h>

#include "../../game/LevelRunFixture.h"
#include "content/ui/GameUiLabels.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"

namespace {

class GameUiLabelsTest : public game_test::LevelRunFixture {};

TEST_F(GameUiLabelsTest, TheLevelNumberStaysTheOneJustPlayedThroughTheEndingAndKillsFollowTheRun) {
    freefall::GameController& game = world.CreateObject("Game").AddComponent<freefall::GameController>();
    game.SetLevelIndex(4);
    freefall::LevelInfo& levelRun = Build(game_test::Design({1.0f}));
    engine::SceneObject& hud = world.CreateObject("Hud");
    engine::Text& level = hud.AddComponent<engine::Text>();
    engine::Text& kills = world.CreateObject("Kills", &hud).AddComponent<engine::Text>();
    freefall::GameUiLabels& labels = hud.AddComponent<freefall::GameUiLabels>();
    labels.Add(&level, freefall::GameUiLabels::Number::Level, "LEVEL {0}");
    labels.Add(&kills, freefall::GameUiLabels::Number::Kills, "{0} DOWN");

    StartRunning();
    EXPECT_EQ(level.GetText(), "LEVEL 5");
    EXPECT_EQ(kills.GetText(), "0 DOWN");
    levelRun.Kills = 3;
    world.StepFixed();
    EXPECT_EQ(kills.GetText(), "3 DOWN");

    StepSeconds(2.5);
    ASSERT_TRUE(levelRun.IsEnding());
    ASSERT_EQ(game.LevelIndex(), 5) << "the win has moved the progress on";
    StepSeconds(1.0);
    EXPECT_EQ(level.GetText(), "LEVEL 5");
    EXPECT_EQ(kills.GetText(), "3 DOWN");
}

}  // namespace

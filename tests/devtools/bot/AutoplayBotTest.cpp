// The autoplay bot on the game's real scenes, headless at a fixed step: it plays only
// through injected touches, so what it wins and loses is what a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

#include "../../content/scenes/GameScenesFixture.h"
#include "LogCapture.h"
#include "devtools/bot/AutoplayBot.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/SceneObject.h"
#include "game/GameController.h"

using freefall::AutoplayBot;
using freefall::BotAttempt;

namespace {

class AutoplayBotTest : public scenes_test::GameScenesFixture {
protected:
    AutoplayBot& AddBot(float skill, uint32_t seed) {
        engine::SceneObject& object = world.CreateObject("Bot");
        world.DontDestroyOnLoad(object);
        AutoplayBot& bot = object.AddComponent<AutoplayBot>();
        bot.skill = skill;
        bot.seed = seed;
        return bot;
    }

    // Steps until the bot has finished `attempts` attempts; false past `seconds` of game time.
    bool PlayAttempts(const AutoplayBot& bot, size_t attempts, double seconds) {
        return StepUntil([&] { return bot.Attempts().size() >= attempts; }, seconds);
    }

    static void Report(const char* run, const BotAttempt& attempt, std::chrono::steady_clock::duration wall) {
        std::cout << "[ bot run  ] " << run << ": level " << attempt.level << (attempt.won ? " won" : " lost")
                  << " in " << attempt.gameSeconds << " game s, " << attempt.kills << " kills, "
                  << attempt.damageTaken << " damage, phases done " << attempt.phaseReached << "/"
                  << attempt.phaseCount << "; " << std::chrono::duration<double>(wall).count()
                  << " s wall time\n";
    }

    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(AutoplayBotTest, AStrongBotWinsTheFirstLevelFromItsStartScreenThroughItsVictoryScreen) {
    const auto wallStart = std::chrono::steady_clock::now();
    LogCapture log;
    AutoplayBot& bot = AddBot(1.0f, 7);
    Start();
    // A first play: the tutorials come up and freeze the game until tapped away.
    ASSERT_TRUE(PlayAttempts(bot, 1, 240.0)) << "the first attempt never ended";
    const BotAttempt attempt = bot.Attempts().front();
    Report("skill 1, level 1", attempt, std::chrono::steady_clock::now() - wallStart);
    EXPECT_EQ(attempt.level, 1);
    ASSERT_TRUE(attempt.won) << "lost in phase " << attempt.phaseReached;
    EXPECT_EQ(attempt.phaseReached, attempt.phaseCount) << "every phase, then the ending";
    EXPECT_FLOAT_EQ(attempt.damageTaken, 0.0f);
    EXPECT_GT(attempt.gameSeconds, 40.0) << "the level's designed length";

    const std::vector<std::string> names = services.Names();
    EXPECT_TRUE(Has(names, "Start Level_0001"));
    EXPECT_TRUE(Has(names, "Complete Level_0001"));
    EXPECT_FALSE(Has(names, "Fail Level_0001"));
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(freefall::GameController::PREF_LEVEL, -1), 1);

    // The bot taps the victory screen away, then the next level's start screen.
    ASSERT_TRUE(StepUntil([&] { return LevelRunOf(2) != nullptr && LevelRunOf(2)->HasStarted(); }, 30.0))
        << "the victory tap did not lead into the next level";
    EXPECT_TRUE(Has(services.Names(), "Start Level_0002"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AutoplayBotTest, AStrongBotWinsTheFirstLevelWithTheTutorialsAlreadySeen) {
    // Without the tutorials' pauses the first plane comes before the diver has felt out
    // the whole steering box: the bot must dodge with what it knows by then.
    const auto wallStart = std::chrono::steady_clock::now();
    LogCapture log;
    TutorialsSeen();
    AutoplayBot& bot = AddBot(1.0f, 7);
    Start(freefall::GameStartOptions{.level = 1});
    ASSERT_TRUE(PlayAttempts(bot, 1, 240.0)) << "the attempt never ended";
    const BotAttempt attempt = bot.Attempts().front();
    Report("skill 1, level 1, tutorials seen", attempt, std::chrono::steady_clock::now() - wallStart);
    EXPECT_EQ(attempt.level, 1);
    ASSERT_TRUE(attempt.won) << "lost in phase " << attempt.phaseReached;
    EXPECT_EQ(attempt.phaseReached, attempt.phaseCount);
    EXPECT_FLOAT_EQ(attempt.damageTaken, 0.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AutoplayBotTest, AWeakBotLosesAHardLevelAndTriesItAgain) {
    const auto wallStart = std::chrono::steady_clock::now();
    TutorialsSeen();
    AutoplayBot& bot = AddBot(0.0f, 7);
    Start(freefall::GameStartOptions{.level = 12});
    ASSERT_TRUE(PlayAttempts(bot, 1, 240.0)) << "the attempt never ended";
    const BotAttempt attempt = bot.Attempts().front();
    Report("skill 0, level 12", attempt, std::chrono::steady_clock::now() - wallStart);
    EXPECT_EQ(attempt.level, 12);
    EXPECT_FALSE(attempt.won);
    EXPECT_GT(attempt.damageTaken, 0.0f);
    EXPECT_LT(attempt.phaseReached, attempt.phaseCount);
    EXPECT_TRUE(Has(services.Names(), "Fail Level_0012"));

    // The defeat screen's tap brings the same level back, fresh, and the bot starts it again.
    const engine::Ref<freefall::LevelInfo> lost(freefall::LevelInfo::Instance());
    ASSERT_TRUE(StepUntil(
        [&] {
            freefall::LevelInfo* again = LevelRunOf(12);
            return again != nullptr && again != lost.Get() && again->HasStarted();
        },
        30.0))
        << "the defeat tap did not bring the level back";
}

}  // namespace

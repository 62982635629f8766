// Game worlds built one after another in one process, as a test binary or a multi-level
// run builds them: a seed and the bot must play the same game frame by frame, whatever
// the worlds before it played and left behind in the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/GameWorld.h"
#include "engine/Application.h"
#include "engine/World.h"
#include "engine/WorldStateHash.h"
#include "engine/platform/Services.h"
#include "engine/render/Screen.h"
#include "foundation/SingletonRegistry.h"

namespace {

using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// Level 1 from its start screen through its tutorials, phases and victory screen takes
// the strong bot about 55 game seconds.
constexpr double BOT_LEVEL_SECONDS = 70.0;

struct BotGameRecord {
    std::vector<uint64_t> fingerprints;  // one per frame
    std::vector<std::string> summaries;  // where the game was, frame by frame
};

struct BotGamePlayer {
    uint32_t seed;
    float skill;
    int level;  // 0: the saved progress
};

// A headless game with the bot from a fresh data folder, as a headless bot run starts one;
// afterwards the process is put back as the app's runs leave it between runs.
BotGameRecord PlayBotGame(const BotGamePlayer& player, double seconds) {
    TestDataDir data;
    BotGameRecord run;
    {
        freefall::GameWorld game =
            freefall::GameWorld::Create(player.seed, true, false, {.level = player.level});
        game.AddBot(player.skill, player.seed);
        const int frames = static_cast<int>(seconds * 60.0);
        run.fingerprints.reserve(static_cast<size_t>(frames));
        for (int frame = 0; frame < frames; ++frame) {
            game.world->StepFixed();
            run.fingerprints.push_back(engine::WorldStateHash(*game.world));
            run.summaries.push_back(game.Summary());
        }
    }
    SingletonRegistry::Clear();
    engine::Services::Reset();
    engine::Application::Reset();
    return run;
}

// An empty string when the runs match frame by frame, else where they first part.
std::string FirstPartingFrame(const BotGameRecord& expected, const BotGameRecord& actual) {
    if (expected.fingerprints.size() != actual.fingerprints.size()) return "the runs differ in length";
    for (size_t frame = 0; frame < expected.fingerprints.size(); ++frame) {
        if (expected.fingerprints[frame] != actual.fingerprints[frame]) {
            return "frame " + std::to_string(frame + 1) + ":\n  first run:  " + expected.summaries[frame] +
                   "\n  second run: " + actual.summaries[frame];
        }
    }
    return "";
}

class GameWorldDeterminismTest : public ::testing::Test {
protected:
    GameWorldDeterminismTest() { engine::Screen::Reset(); }
    ~GameWorldDeterminismTest() override { engine::Screen::Reset(); }
};

TEST_F(GameWorldDeterminismTest, ASeedPlaysTheSameGameFrameByFrameAfterAnotherWorldPlayedSomethingElse) {
    const BotGamePlayer strong{.seed = 7, .skill = 1.0f, .level = 0};
    const BotGameRecord first = PlayBotGame(strong, BOT_LEVEL_SECONDS);

    // Between the two: another seed, level and skill, and then what a window or a test
    // leaves in the process once its world is gone: a screen of another shape.
    PlayBotGame({.seed = 3, .skill = 0.3f, .level = 4}, 30.0);
    engine::Screen::SetSize(800, 600);

    const BotGameRecord second = PlayBotGame(strong, BOT_LEVEL_SECONDS);
    EXPECT_EQ(FirstPartingFrame(first, second), "");
    // The runs covered a real level: the bot won it and went on to the next one.
    EXPECT_NE(first.summaries.back().find("level 2"), std::string::npos) << first.summaries.back();
}

}  // namespace

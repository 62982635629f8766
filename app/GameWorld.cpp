/*
 * Builds a game world and answers questions about the run by searching the live scene. No query
 * keeps what it finds: each looks its object up again, so a level load between two calls cannot
 * leave a stale pointer here. While the object is absent, as it can be around a load, a query
 * returns a stand-by value such as -1, 0, false or an empty list. Summary joins these answers into
 * one status line.
 */
#include "app/GameWorld.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "content/scenes/LevelLibrary.h"
#include "devtools/bot/AutoplayBot.h"
#include "game/GameController.h"
#include "game/LD.h"
#include "game/LevelInfo.h"
#include "levels/LevelData.h"
#include "levels/LevelManager.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"

namespace freefall {

GameWorld GameWorld::Create(uint32_t seed, bool headless, bool reportSlowFrames,
                            const GameStartOptions& start) {
    GameWorld game;
    game.Prepare(seed, headless, reportSlowFrames);
    // Start is handed the world itself, so Prepare has to have run on it first.
    GameScenes::Start(*game.world, start);
    return game;
}

AutoplayBot& GameWorld::AddBot(float skill, uint32_t seed) {
    engine::SceneObject& object = world->CreateObject("AutoplayBot");
    // Loading a level replaces the scene's objects; this mark carries the bot over into the next
    // one.
    world->DontDestroyOnLoad(object);
    AutoplayBot& bot = object.AddComponent<AutoplayBot>();
    bot.skill = skill;
    bot.seed = seed;
    return bot;
}

bool GameWorld::JumpToLevel(int32_t level) {
    GameController* controller = world->FindObjectOfType<GameController>();
    if (controller == nullptr) return false;
    controller->JumpToLevel(level);
    return true;
}

int GameWorld::Level() const {
    // The loaded level's own record names it; the progress has already moved on once a
    // level is won, and counts on past the last level while the sequence loops.
    if (const auto* manager = world->FindObjectOfType<VelmoraTools::LevelManager>()) {
        if (const auto& loaded = manager->ActiveLevelData()) {
            // Turns the loaded record's name back into a number by trying each level in turn: an
            // Id equal to LevelName(3) gives 3. A name that matches none falls through to the
            // controller's number below.
            for (int level = 1; level <= GameScenes::LEVEL_COUNT; ++level)
                if (loaded->Id() == LevelLibrary::LevelName(level)) return level;
        }
    }
    const GameController* controller = world->FindObjectOfType<GameController>();
    return controller != nullptr ? controller->AnalyticsLevel() : 0;
}

int GameWorld::Phase() const {
    const LevelInfo* level = world->FindObjectOfType<LevelInfo>();
    return level != nullptr ? level->PhaseIndex() : -1;
}

int GameWorld::PhaseCount() const {
    const LevelInfo* level = world->FindObjectOfType<LevelInfo>();
    // A level can be present without a design, so both pointers are checked before the phases are
    // counted.
    return level != nullptr && level->LevelDesign() != nullptr ? level->LevelDesign()->nbrPhases() : 0;
}

int GameWorld::Kills() const {
    const LevelInfo* level = world->FindObjectOfType<LevelInfo>();
    return level != nullptr ? level->Kills : 0;
}

bool GameWorld::LevelStarted() const {
    const LevelInfo* level = world->FindObjectOfType<LevelInfo>();
    return level != nullptr && level->HasStarted();
}

std::vector<std::string> GameWorld::ShownScreens() const {
    std::vector<std::string> names;
    const auto* menus = world->FindObjectOfType<VelmoraTools::Menus::MenuManager>();
    // An empty list therefore means either no menu manager or no screen up.
    if (menus == nullptr) return names;
    for (const VelmoraTools::Menus::Menu* menu : menus->ShownOrAlmostMenus()) names.push_back(menu->ID());
    return names;
}

std::string GameWorld::Summary() const {
    const engine::Time& time = world->GetTime();
    const std::vector<std::string> screens = ShownScreens();
    // The phase is printed 0-based, as Phase returns it: the first of five reads "0 of 5", with "
    // (not started)" added until the level begins.
    const std::string phase = Phase() < 0 ? std::string("none")
                                          : fmt::format("{} of {}{}", Phase(), PhaseCount(),
                                                        LevelStarted() ? "" : " (not started)");
    return fmt::format("level {}, phase {}, {} kills, {:.2f} game seconds, {} frames, screens: {}", Level(),
                       phase, Kills(), time.GameTime(), time.FrameCount(),
                       screens.empty() ? std::string("none") : fmt::format("{}", fmt::join(screens, ", ")));
}

}  // namespace freefall

#pragma once
// Walks a game world through a run of levels, one frame at a time: takes each attempt
// as it ends from a list of attempt records, gives each level up to a number of
// attempts, and moves on by a developer's level jump when a level was lost that many
// times. The jump waits for the defeat screen's tap to have brought the level back: the
// screen would otherwise stay up over the next level. An attempt that goes on past a cap
// in game seconds counts as stuck ("capped") and is loaded again at once. The table of
// the run is built as it goes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/RunTable.h"
#include "devtools/bot/BotAttempt.h"
#include "engine/Ref.h"
#include "game/LevelInfo.h"

namespace freefall {

class GameWorld;

class LevelsRun {
public:
    struct Plan {
        int32_t firstLevel = 1;  // 1-based
        int32_t levels = 1;
        int32_t attempts = 3;  // per level
        double attemptCapSeconds = 600.0;
    };
    // Asked to load this 1-based level now, between two frames.
    using Jump = std::function<void(int32_t level)>;

    // `records` grows as attempts end and must outlive the run; the run empties it as it
    // takes them, so it never holds more than a frame's worth.
    LevelsRun(GameWorld& game, std::vector<BotAttempt>& records, Plan plan, Jump jump);

    // Looks at the world after a frame; appends the table lines of what ended to `printed`.
    void AfterFrame(std::string& printed);
    bool Done() const { return m_levelInRun >= m_plan.levels; }

    const Plan& GetPlan() const { return m_plan; }
    const RunTable& Table() const { return m_table; }
    // The table keeps its printed lines (for a recording, or to check a replay).
    void KeepTableLines() { m_table.KeepLines(); }
    // The level the run is at, as players count; past the last one the game starts over at 1.
    int32_t CurrentLevel() const;

private:
    void Take(const BotAttempt& record, RunTable::Result result);
    void Cap();

    GameWorld& m_game;
    std::vector<BotAttempt>& m_records;
    Plan m_plan;
    Jump m_jump;
    RunTable m_table;
    std::string* m_printed = nullptr;
    int32_t m_levelInRun = 0;
    int32_t m_failures = 0;  // on the current level
    double m_attemptBegan = 0.0;
    // After a capped attempt, the record the bot closes when that level goes away is not
    // a new attempt; records are passed over until a fresh level run has started.
    engine::Ref<LevelInfo> m_cappedRun;
    bool m_passingOver = false;
    // The level to jump to once the lost run has been replaced by its restart.
    int32_t m_jumpWhenRestarted = 0;
    engine::Ref<LevelInfo> m_lostRun;
};

}  // namespace freefall

/*
 * Turns finished attempts into table rows and decides after each one whether the level is retried,
 * left behind or jumped to. AfterFrame drives it: it settles the two waits, hands each record to
 * Take, then checks the time cap. Cap makes up a record for a stuck attempt and sends it through
 * Take as well, so the counting happens in one place.
 */
#include "app/LevelsRun.h"

#include <algorithm>

#include "app/GameWorld.h"
#include "content/scenes/GameScenes.h"
#include "game/LevelInfo.h"
#include "player/Player.h"

namespace freefall {

LevelsRun::LevelsRun(GameWorld& game, std::vector<BotAttempt>& records, Plan plan, Jump jump)
    : m_game(game), m_records(records), m_plan(plan), m_jump(std::move(jump)) {
    // Records left from before this run must not count as its attempts.
    m_records.clear();
    m_attemptBegan = m_game.world->GetTime().GameTime();
}

int32_t LevelsRun::CurrentLevel() const {
    const int32_t first = std::clamp(m_plan.firstLevel, 1, GameScenes::LEVEL_COUNT) - 1;
    // The sum is 0-based so that it can wrap: starting on the last level with one level behind it,
    // the remainder is 0 and the result is 1.
    return (first + m_levelInRun) % GameScenes::LEVEL_COUNT + 1;
}

void LevelsRun::AfterFrame(std::string& printed) {
    if (Done()) return;
    m_printed = &printed;
    if (m_passingOver) {
        const LevelInfo* run = LevelInfo::Instance();
        // The wait ends when a different run is up and has started. Records are dropped in that
        // frame too, since they may still belong to the capped run.
        if (run != nullptr && run != m_cappedRun.Get() && run->HasStarted()) {
            m_passingOver = false;
            m_cappedRun = nullptr;
        }
        m_records.clear();
    }
    if (m_jumpWhenRestarted > 0) {
        const LevelInfo* run = LevelInfo::Instance();
        // No run at all, as between two scenes, does not count as the restart.
        if (run != nullptr && run != m_lostRun.Get()) {
            m_jump(m_jumpWhenRestarted);
            m_jumpWhenRestarted = 0;
            m_lostRun = nullptr;
        }
    }
    for (size_t i = 0; i < m_records.size() && !Done(); ++i)
        Take(m_records[i], m_records[i].won ? RunTable::Result::Won : RunTable::Result::Lost);
    m_records.clear();  // taken, or past the run's end
    if (!Done() && m_game.world->GetTime().GameTime() - m_attemptBegan > m_plan.attemptCapSeconds) Cap();
    m_printed = nullptr;
}

void LevelsRun::Take(const BotAttempt& record, RunTable::Result result) {
    RunTable::Row row;
    row.attempt = m_table.Attempts() + 1;
    row.result = result;
    row.record = record;
    m_attemptBegan = m_game.world->GetTime().GameTime();
    const bool won = result == RunTable::Result::Won;
    if (!won) ++m_failures;
    // With three attempts, losses one and two leave the level in place and the third marks it
    // skipped.
    row.skipped = !won && m_failures >= m_plan.attempts;
    if (m_printed != nullptr) *m_printed += m_table.Add(row, m_plan.attempts);
    if (won || row.skipped) {
        // A win goes on through the victory screen's tap; a level given up needs a jump.
        ++m_levelInRun;
        m_failures = 0;
        if (row.skipped && !Done()) {
            if (result == RunTable::Result::Capped) {
                // m_levelInRun has already gone up, so CurrentLevel names the next level here.
                m_jump(CurrentLevel());
            } else {
                m_jumpWhenRestarted = CurrentLevel();
                m_lostRun = LevelInfo::Instance();
            }
        }
    } else if (result == RunTable::Result::Capped) {
        m_jump(CurrentLevel());  // a stuck attempt does not end by itself: start it again
    }
}

void LevelsRun::Cap() {
    BotAttempt record;
    record.level = CurrentLevel();
    record.gameSeconds = m_game.world->GetTime().GameTime() - m_attemptBegan;
    LevelInfo* run = LevelInfo::Instance();
    if (run != nullptr) {
        record.kills = run->Kills;
        record.phaseReached = run->PhaseIndex();
        record.phaseCount = run->LevelDesign() != nullptr ? run->LevelDesign()->nbrPhases() : 0;
        if (const Player* player = run->Player()) record.damageTaken = player->_maxHealth - player->Health();
    }
    // Set before Take, because Take may jump at once and replace this run.
    m_cappedRun = run;
    m_passingOver = true;
    m_jumpWhenRestarted = 0;  // the capped run's own jump replaces one still waiting
    Take(record, RunTable::Result::Capped);
}

}  // namespace freefall

#pragma once
// Keeps the record of each attempt at a level by watching the game after every frame, as
// a spectator would: an attempt opens when the level run has begun and closes when the
// victory or defeat screen is up (or the level goes away first: not won). It touches
// nothing and lives outside the scenes, so a run watched and a replay of it stay alike.
#include <vector>

#include "devtools/bot/BotAttempt.h"
#include "engine/Ref.h"
#include "game/LevelInfo.h"

namespace freefall {

class GameWorld;

class AttemptWatcher {
public:
    void Look(const GameWorld& game);
    // Attempts ended and not yet taken by whoever empties the list.
    std::vector<BotAttempt>& Attempts() { return m_attempts; }

private:
    engine::Ref<LevelInfo> m_run;
    bool m_open = false;
    bool m_closed = false;  // the run's attempt has been recorded
    double m_startedAt = 0.0;
    BotAttempt m_attempt;
    std::vector<BotAttempt> m_attempts;
};

}  // namespace freefall

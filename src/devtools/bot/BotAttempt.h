#pragma once
// One attempt at a level as the autoplay bot lived it: from the start screen's tap to the
// victory or defeat screen.
#include <cstdint>

namespace freefall {

struct BotAttempt {
    int32_t level = 0;  // 1-based, as the level screen shows it
    bool won = false;
    double gameSeconds = 0.0;  // from the level's start to its victory or defeat screen
    int32_t kills = 0;
    float damageTaken = 0.0f;
    int32_t phaseReached = 0;  // 0-based index of the design's phase the attempt ended in
    int32_t phaseCount = 0;    // phases in the level's design
};

}  // namespace freefall

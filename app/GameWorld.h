#pragma once
// A world running the game: the boot scene, which loads the level to play by itself.
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "content/scenes/GameScenes.h"

namespace freefall {

class AutoplayBot;

struct GameWorld : AppWorld {
    static GameWorld Create(uint32_t seed, bool headless, bool reportSlowFrames = false,
                            const GameStartOptions& start = {});

    // The 1-based shipped level whose scene is loaded; before one is, the level the
    // saved progress points at; 0 before the game controller exists.
    int Level() const;
    // The 0-based phase of the level's design; -1 while no level runs.
    int Phase() const;
    int PhaseCount() const;
    // Enemies killed in the level's current attempt.
    int Kills() const;
    // True once the start screen's tap (or a chosen phase) has begun the level.
    bool LevelStarted() const;
    // Names of the screens shown or coming in, in the menu manager's order.
    std::vector<std::string> ShownScreens() const;

    // The autoplay bot, playing from the next frame on; it lives for the whole run.
    AutoplayBot& AddBot(float skill, uint32_t seed);
    // A developer's jump, as the inspector offers it: saves the 1-based level as progress
    // and loads it in place of the one running. False when the game controller is missing.
    bool JumpToLevel(int32_t level);

    std::string Summary() const override;
};

}  // namespace freefall

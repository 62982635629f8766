#pragma once
// Plays one of the game's synthesised sounds as a flat effect through the audio
// controller, at the cue's own volume. Without a controller nothing plays.
#include <string_view>

namespace freefall {

class CuePlayer {
public:
    static void Play(std::string_view sound, float volume);
    // The tap of a screen or a button, at the shipped tuning's volume.
    static void PlayUiTap();
};

}  // namespace freefall

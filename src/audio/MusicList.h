#pragma once
// A named play list of the audio controller, played in order from where it last stopped.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace freefall {

class MusicList {
public:
    std::string _name;
    std::vector<std::shared_ptr<engine::AudioClip>> _audioClips;
    int _currentIndex = -1;

    const std::string& Name() const { return _name; }
    bool IsEmpty() const { return _audioClips.empty(); }
    // The clip after the current one, wrapping at the end; null for a list without clips.
    std::shared_ptr<engine::AudioClip> NextMusic();
    void Reset() { _currentIndex = -1; }
    // Draws the clips into a new order from the shared random stream; the position stays.
    void Shuffle();
};

}  // namespace freefall

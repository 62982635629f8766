#pragma once
// The game's two music loops as sequencer songs: a calm one for the menus and a driving
// one for the jump, both bright and major-keyed.
#include <vector>

#include "content/audio/StepSequencer.h"

namespace freefall::synth {

class MusicLoops {
public:
    static Song MenuSong();
    static Song PlaySong();
    // Renders a song and finishes it for playback: gently saturated, centred and levelled.
    static std::vector<float> RenderFinished(const Song& song, int sampleRate = 44100);
};

}  // namespace freefall::synth

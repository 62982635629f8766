#pragma once
// A small step sequencer: a song is a tempo, a length in bars and one track per instrument
// voice, each a list of notes placed on sixteenth-note steps. Rendering gives an
// interleaved stereo loop whose ringing-out past the end is folded back onto the start, so
// the loop repeats without a seam.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/audio/Instrument.h"

namespace freefall::synth {

struct SequencedNote {
    int step = 0;       // from the song's start, in steps
    int midiNote = 60;  // ignored by drums
    int lengthSteps = 1;
    float velocity = 1.0f;
};

struct SequencerTrack {
    Instrument instrument = Instrument::Lead;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    std::vector<SequencedNote> notes;
};

struct Song {
    float beatsPerMinute = 120.0f;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<SequencerTrack> tracks;

    int TotalSteps() const { return bars * beatsPerBar * stepsPerBeat; }
    double StepSeconds() const { return 60.0 / (beatsPerMinute * stepsPerBeat); }
};

class StepSequencer {
public:
    // The frame a step starts on; steps past the end wrap round the loop.
    static size_t StepFrame(const Song& song, int step, int sampleRate = 44100);
    static size_t LoopFrames(const Song& song, int sampleRate = 44100);

    // Stereo, LoopFrames long, unprocessed (no clipping or levelling). Notes outside the
    // song's steps, unusable tempos and empty songs are logged and skipped.
    static std::vector<float> Render(const Song& song, int sampleRate = 44100);
};

}  // namespace freefall::synth

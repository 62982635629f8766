#include "content/audio/MusicLoops.h"

#include <array>
#include <initializer_list>

#include "content/audio/Signal.h"

namespace freefall::synth {

namespace {
constexpr int BAR = 16;  // steps in a 4/4 bar at four steps a beat

void Add(SequencerTrack& track, int step, int note, int length, float velocity = 1.0f) {
    track.notes.push_back(SequencedNote{step, note, length, velocity});
}

void AddChord(SequencerTrack& track, int step, std::initializer_list<int> notes, int length, float velocity) {
    for (int note : notes) Add(track, step, note, length, velocity);
}

// A drum line written as one bar of steps: 'x' a hit, 'o' a softer one, '.' a rest.
void AddDrumBar(SequencerTrack& track, int barStart, const char* pattern, int length = 1) {
    for (int i = 0; i < BAR && pattern[i] != '\0'; ++i) {
        if (pattern[i] == 'x') Add(track, barStart + i, 60, length, 1.0f);
        if (pattern[i] == 'o') Add(track, barStart + i, 60, length, 0.55f);
    }
}

struct Chord {
    int root;                  // bass note
    std::array<int, 4> tones;  // voicing for pads and arpeggios
};
}  // namespace

Song MusicLoops::MenuSong() {
    // Cmaj7 | Am7 | Fmaj7 | G6, two bars each, unhurried.
    const std::array<Chord, 4> chords{
        {{36, {60, 64, 67, 71}}, {33, {57, 60, 64, 67}}, {29, {57, 60, 64, 65}}, {31, {59, 62, 64, 67}}}};
    Song song;
    song.beatsPerMinute = 92.0f;
    song.bars = 8;
    SequencerTrack pad{Instrument::Pad, 0.32f, 0.0f, {}};
    SequencerTrack bass{Instrument::Bass, 0.42f, 0.0f, {}};
    SequencerTrack pluck{Instrument::Pluck, 0.30f, 0.35f, {}};
    SequencerTrack kick{Instrument::Kick, 0.45f, 0.0f, {}};
    SequencerTrack hat{Instrument::HiHat, 0.16f, -0.3f, {}};
    const std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 2, 3};
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const int start = c * 2 * BAR;
        AddChord(pad, start, {chord.tones[0], chord.tones[1], chord.tones[2], chord.tones[3]}, 2 * BAR - 4,
                 0.8f);
        for (int bar = 0; bar < 2; ++bar) {
            const int barStart = start + bar * BAR;
            Add(bass, barStart, chord.root, 6, 0.9f);
            Add(bass, barStart + 10, chord.root + 12, 2, 0.6f);
            Add(bass, barStart + 12, chord.root + 7, 4, 0.7f);
            for (int i = 0; i < 8; ++i)
                Add(pluck, barStart + 2 * i, chord.tones[arpeggio[i]] + 12, 2, i % 2 == 0 ? 0.85f : 0.6f);
            AddDrumBar(kick, barStart, "x.......x.......");
            AddDrumBar(hat, barStart, "..o...o...o...o.");
        }
    }
    song.tracks = {pad, bass, pluck, kick, hat};
    return song;
}

Song MusicLoops::PlaySong() {
    // G | D | Em | C, two bars each, four on the floor.
    const std::array<Chord, 4> chords{
        {{31, {59, 62, 67, 71}}, {38, {57, 62, 66, 69}}, {28, {59, 64, 67, 71}}, {36, {60, 64, 67, 72}}}};
    // The riff over each pair of bars, as (step, note offset from the chord's top tone, length).
    struct RiffNote {
        int step;
        int offset;
        int length;
    };
    const std::array<RiffNote, 9> riff{{{0, 0, 3},
                                        {3, -3, 1},
                                        {4, 0, 2},
                                        {6, 2, 2},
                                        {8, 4, 4},
                                        {14, 2, 2},
                                        {16, 0, 6},
                                        {24, -3, 2},
                                        {28, -5, 4}}};
    Song song;
    song.beatsPerMinute = 128.0f;
    song.bars = 8;
    SequencerTrack pad{Instrument::Pad, 0.18f, 0.0f, {}};
    SequencerTrack bass{Instrument::Bass, 0.42f, 0.0f, {}};
    SequencerTrack lead{Instrument::Lead, 0.30f, 0.15f, {}};
    SequencerTrack kick{Instrument::Kick, 0.60f, 0.0f, {}};
    SequencerTrack snare{Instrument::Snare, 0.32f, 0.05f, {}};
    SequencerTrack hat{Instrument::HiHat, 0.16f, -0.35f, {}};
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const int start = c * 2 * BAR;
        AddChord(pad, start, {chord.tones[0], chord.tones[1], chord.tones[2]}, 2 * BAR - 2, 0.7f);
        // The second time round the riff climbs an octave for lift.
        const int octave = c >= 2 ? 12 : 0;
        for (const RiffNote& note : riff)
            Add(lead, start + note.step, chord.tones[3] + note.offset + octave, note.length, 0.85f);
        for (int bar = 0; bar < 2; ++bar) {
            const int barStart = start + bar * BAR;
            for (int i = 0; i < 8; ++i)
                Add(bass, barStart + 2 * i, chord.root + (i % 4 == 3 ? 12 : 0), 1, 0.9f);
            AddDrumBar(kick, barStart, "x...x...x...x...");
            AddDrumBar(snare, barStart, "....x.......x..o");
            AddDrumBar(hat, barStart, "o.x.o.x.o.x.o.xo");
        }
    }
    song.tracks = {pad, bass, lead, kick, snare, hat};
    return song;
}

std::vector<float> MusicLoops::RenderFinished(const Song& song, int sampleRate) {
    std::vector<float> samples = StepSequencer::Render(song, sampleRate);
    // Every step here is pointwise or global, so the seam the sequencer made stays a seam.
    SoftClip(samples, 1.2f);
    RemoveMean(samples, 2);
    // A little under the effects, so shots and warnings read clearly over the music.
    ScaleToPeak(samples, 0.7f);
    return samples;
}

}  // namespace freefall::synth

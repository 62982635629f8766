/*
 * Turns a song's step-based notes into one interleaved stereo loop. Render checks the song,
 * renders each note in mono, mixes it at the frame StepFrame gives, and finally folds everything
 * past LoopFrames back onto the start.
 */
#include "content/audio/StepSequencer.h"

#include <cmath>

#include "content/audio/Signal.h"
#include "engine/Log.h"

namespace freefall::synth {

size_t StepSequencer::StepFrame(const Song& song, int step, int sampleRate) {
    const int total = song.TotalSteps();
    if (total <= 0) return 0;
    // The second modulo brings negative steps into range: with 128 steps, -1 becomes 127.
    const int wrapped = ((step % total) + total) % total;
    // Rounded from the loop's start, so errors never add up: at 120 bpm steps 1 and 2 fall on
    // frames 5513 and 11025.
    return static_cast<size_t>(std::llround(wrapped * song.StepSeconds() * sampleRate));
}

size_t StepSequencer::LoopFrames(const Song& song, int sampleRate) {
    if (song.TotalSteps() <= 0 || !(song.beatsPerMinute > 0.0f)) return 0;
    return static_cast<size_t>(std::llround(song.TotalSteps() * song.StepSeconds() * sampleRate));
}

std::vector<float> StepSequencer::Render(const Song& song, int sampleRate) {
    // Written as a negated range so that a NaN tempo is refused too.
    if (!(song.beatsPerMinute > 0.0f && song.beatsPerMinute <= 400.0f) || song.stepsPerBeat <= 0 ||
        song.beatsPerBar <= 0 || song.bars <= 0 || sampleRate <= 0) {
        engine::Log::Error(
            "StepSequencer: a song needs a tempo above 0 and at most 400 bpm and a positive length "
            "(got {0} bpm, {1} bars)",
            song.beatsPerMinute, song.bars);
        return {};
    }
    const size_t loopFrames = LoopFrames(song, sampleRate);
    const int totalSteps = song.TotalSteps();
    // Rendered into a longer buffer first, so notes may ring out past the end before folding back.
    std::vector<float> mix(loopFrames * 2, 0.0f);
    std::vector<float> note;
    uint32_t seed = 1;
    for (const SequencerTrack& track : song.tracks) {
        for (const SequencedNote& n : track.notes) {
            // Counted before the range check, so a skipped note leaves later notes' seeds
            // unchanged.
            ++seed;
            if (n.step < 0 || n.step >= totalSteps) {
                engine::Log::Warning(
                    "StepSequencer: a note on step {0} lies outside the song's {1} steps; skipped", n.step,
                    totalSteps);
                continue;
            }
            // Zero or negative lengths sound for one step.
            const float gate = static_cast<float>(std::max(n.lengthSteps, 1) * song.StepSeconds());
            RenderNote(track.instrument, n.midiNote, gate, n.velocity, seed * 2654435761u, note, sampleRate);
            const size_t start = StepFrame(song, n.step, sampleRate);
            // Grown before mixing, so the whole tail has room.
            if ((start + note.size()) * 2 > mix.size()) mix.resize((start + note.size()) * 2, 0.0f);
            MixMonoIntoStereo(mix, note, start, track.gain, track.pan);
        }
    }
    WrapTail(mix, 2, loopFrames);
    return mix;
}

}  // namespace freefall::synth

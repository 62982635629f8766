#pragma once
// The sequencer's synthesised instruments. Each renders one note as a mono buffer that
// starts at exactly 0 and has ended (exactly 0) by its last sample.
#include <cstdint>
#include <vector>

namespace freefall::synth {

enum class Instrument { Bass, Lead, Pad, Pluck, Kick, Snare, HiHat };

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

// Renders a note held for `gateSeconds` into `out` (resized; capacity is reused). Drums ignore
// the pitch and `noiseSeed` makes each drum hit's noise its own while staying reproducible.
void RenderNote(Instrument instrument, int midiNote, float gateSeconds, float velocity, uint32_t noiseSeed,
                std::vector<float>& out, int sampleRate = 44100);

}  // namespace freefall::synth

/*
 * Computes a note's level at a moment: a straight attack up to 1, a squared fall to the sustain
 * level, then a squared fall to 0. At handles the release and the silence around the note; Held
 * gives the level while the gate is open.
 */
#include "content/audio/Envelope.h"

#include <algorithm>

namespace freefall::synth {

namespace {
float Held(const Envelope& envelope, float t) {
    if (t < envelope.attack) return t / envelope.attack;
    if (envelope.decay <= 0.0f) return envelope.sustain;
    const float u = std::min((t - envelope.attack) / envelope.decay, 1.0f);
    const float fall = (1.0f - u) * (1.0f - u);
    return envelope.sustain + (1.0f - envelope.sustain) * fall;
}
}  // namespace

float Envelope::At(float t, float gate) const {
    if (t <= 0.0f) return 0.0f;
    // A hit with no sustain ends when its decay does, whatever the gate.
    if (sustain <= 0.0f && release <= 0.0f) return t < attack + decay ? Held(*this, t) : 0.0f;
    if (t < gate) return Held(*this, t);
    if (release <= 0.0f) return 0.0f;
    const float v = (t - gate) / release;
    if (v >= 1.0f) return 0.0f;
    // The release starts from the level reached at the gate, so a note let go mid-attack doesn't
    // jump.
    return Held(*this, gate) * (1.0f - v) * (1.0f - v);
}

}  // namespace freefall::synth

#pragma once
// Attack / decay / sustain / release, in seconds. The level starts at exactly 0, and is
// exactly 0 again once the release is over, so a note occupies a known span of samples.
namespace freefall::synth {

struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;  // level while held, 0..1
    float release = 0.1f;

    // Level `t` seconds after the note starts, the note being held for `gate` seconds.
    float At(float t, float gate) const;
    // Seconds from the start until the level is back at 0.
    float Length(float gate) const {
        return sustain <= 0.0f && release <= 0.0f ? attack + decay : gate + release;
    }
    // A percussive hit: up in `attackSeconds`, back to 0 after `decaySeconds` more.
    static Envelope Hit(float attackSeconds, float decaySeconds) {
        return Envelope{attackSeconds, decaySeconds, 0.0f, 0.0f};
    }
};

}  // namespace freefall::synth

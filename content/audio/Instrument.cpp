/*
 * Synthesises single notes into mono buffers. RenderNote turns the note number into a frequency,
 * limits gate and velocity, and hands over to one function per instrument. Each of those sizes the
 * buffer from its amplitude envelope through Prepare, then fills it sample by sample with
 * oscillators or filtered noise, shaped by that envelope and scaled by velocity. Oscillators,
 * filters and noise sources are local to the call, so every note starts from fresh state.
 */
#include "content/audio/Instrument.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Biquad.h"
#include "content/audio/Envelope.h"
#include "content/audio/Oscillator.h"
#include "content/audio/Signal.h"
#include "content/audio/WhiteNoise.h"

namespace freefall::synth {

namespace {
// Filters are retuned every few samples, not every sample: sweeps sound the same and cost less.
constexpr size_t RETUNE_EVERY = 32;

void Prepare(std::vector<float>& out, const Envelope& envelope, float gate, int sampleRate) {
    out.assign(FramesFor(envelope.Length(gate), sampleRate) + 1, 0.0f);
}

void Bass(float frequency, float gate, float velocity, std::vector<float>& out, int rate) {
    const Envelope amp{0.004f, 0.25f, 0.6f, 0.08f};
    Prepare(out, amp, gate, rate);
    Oscillator saw(Waveform::Saw, rate);
    Oscillator sub(Waveform::Sine, rate);
    Biquad filter;
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // Sample 0 passes this test too, so the default-constructed filter is tuned before it
        // processes anything.
        if (i % RETUNE_EVERY == 0) {
            // At full velocity the cutoff starts at 12 times the note's frequency and sinks
            // towards 2 times; at velocity 0.5 it starts at 7 times, so softer notes are also
            // duller.
            const float sweep = std::exp(-t * 9.0f);
            filter.Set(FilterKind::LowPass, frequency * (2.0f + 10.0f * sweep * velocity), 1.2f, rate);
        }
        // The sine joins after the filter, so the sweep leaves the fundamental's weight alone.
        const float tone = filter.Process(0.6f * saw.Next(frequency)) + 0.55f * sub.Next(frequency);
        out[i] = tone * amp.At(t, gate) * velocity;
    }
}

void Lead(float frequency, float gate, float velocity, std::vector<float>& out, int rate) {
    const Envelope amp{0.01f, 0.2f, 0.7f, 0.15f};
    Prepare(out, amp, gate, rate);
    Oscillator pulse(Waveform::Square, rate);
    pulse.SetPulseWidth(0.3f);
    Oscillator shine(Waveform::Triangle, rate, 0.25);
    Oscillator vibrato(Waveform::Sine, rate);
    Biquad filter(FilterKind::LowPass, std::min(frequency * 6.0f, 9000.0f), 0.8f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // Vibrato fades in so short notes stay in tune.
        const float depth = 0.006f * std::min(t * 4.0f, 1.0f);
        // Both voices follow the same bent frequency, which keeps the triangle exactly an octave
        // above the pulse. At full depth, reached after 0.25 s, 440 Hz swings about 2.6 Hz either
        // way.
        const float f = frequency * (1.0f + depth * vibrato.Next(5.5f));
        const float tone = filter.Process(0.45f * pulse.Next(f)) + 0.35f * shine.Next(2.0f * f);
        out[i] = tone * amp.At(t, gate) * velocity;
    }
}

void Pad(float frequency, float gate, float velocity, std::vector<float>& out, int rate) {
    const Envelope amp{0.35f, 0.6f, 0.8f, 0.7f};
    Prepare(out, amp, gate, rate);
    // Different start phases keep the three waves from starting in step.
    Oscillator a(Waveform::Saw, rate, 0.0);
    Oscillator b(Waveform::Saw, rate, 0.37);
    Oscillator c(Waveform::Triangle, rate, 0.11);
    Biquad filter(FilterKind::LowPass, std::min(frequency * 3.0f, 2500.0f), 0.7f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // The saws sit 0.4 % above and below the note, so they drift against each other: at 220 Hz
        // they beat about 1.8 times a second. The triangle adds the octave below.
        const float tone = 0.3f * (a.Next(frequency * 1.004f) + b.Next(frequency * 0.996f)) +
                           0.3f * c.Next(frequency * 0.5f);
        out[i] = filter.Process(tone) * amp.At(t, gate) * velocity;
    }
}

void Pluck(float frequency, float gate, float velocity, std::vector<float>& out, int rate) {
    // Sustain is 0 but release is not, so this is no percussive hit to Envelope: the buffer lasts
    // gate plus release, even though a long note is silent after 0.352 s. A shorter gate fades out
    // from wherever the decay stood.
    const Envelope amp{0.002f, 0.35f, 0.0f, 0.12f};
    Prepare(out, amp, gate, rate);
    Oscillator tri(Waveform::Triangle, rate);
    Oscillator sine(Waveform::Sine, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // The octave-up sine dies away faster than the note, so the tone starts bright and turns
        // rounder.
        const float tone =
            0.55f * tri.Next(frequency) + 0.3f * sine.Next(frequency * 2.0f) * std::exp(-t * 12.0f);
        out[i] = tone * amp.At(t, gate) * velocity;
    }
}

void Kick(float velocity, std::vector<float>& out, int rate) {
    const Envelope amp = Envelope::Hit(0.002f, 0.32f);
    // An envelope made by Hit has no sustain or release, so Length and At ignore the gate; the 0
    // passed here has no effect.
    Prepare(out, amp, 0.0f, rate);
    Oscillator body(Waveform::Sine, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // The pitch drops fast from a click to a low thump.
        const float f = 45.0f + 120.0f * std::exp(-t * 28.0f);
        // Clipping comes before the envelope, so the saturation stays the same as the hit fades
        // instead of thinning out with it.
        out[i] = SoftClip(1.4f * body.Next(f)) * amp.At(t, 0.0f) * velocity;
    }
}

void Snare(float velocity, uint32_t seed, std::vector<float>& out, int rate) {
    const Envelope noiseAmp = Envelope::Hit(0.001f, 0.18f);
    const Envelope toneAmp = Envelope::Hit(0.001f, 0.09f);
    // The noise outlasts the tone (0.181 s against 0.091 s), so its envelope must set the buffer's
    // length.
    Prepare(out, noiseAmp, 0.0f, rate);
    WhiteNoise noise(seed);
    Biquad band(FilterKind::BandPass, 3200.0f, 0.7f, rate);
    Biquad low(FilterKind::HighPass, 500.0f, 0.7f, rate);
    Oscillator tone(Waveform::Triangle, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        const float n = low.Process(band.Process(noise.Next())) * 1.6f * noiseAmp.At(t, 0.0f);
        const float body = 0.5f * tone.Next(190.0f - 30.0f * t) * toneAmp.At(t, 0.0f);
        out[i] = (n + body) * velocity;
    }
}

// The decay is half the gate, within limits: a gate of 0.2 s gives 0.1 s, while gates below 0.06 s
// or above 0.5 s stay at 0.03 s and 0.25 s.
void HiHat(float gate, float velocity, uint32_t seed, std::vector<float>& out, int rate) {
    // A longer gate gives an open hat.
    const Envelope amp = Envelope::Hit(0.001f, std::clamp(gate * 0.5f, 0.03f, 0.25f));
    Prepare(out, amp, 0.0f, rate);
    WhiteNoise noise(seed);
    Biquad high(FilterKind::HighPass, 7000.0f, 0.8f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        out[i] = high.Process(noise.Next()) * 0.7f * amp.At(t, 0.0f) * velocity;
    }
}
}  // namespace

// Each 12 notes double the frequency, so note 57 gives 220 Hz and note 81 gives 880 Hz.
float NoteFrequency(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

void RenderNote(Instrument instrument, int midiNote, float gateSeconds, float velocity, uint32_t noiseSeed,
                std::vector<float>& out, int sampleRate) {
    const float frequency = NoteFrequency(midiNote);
    // With a gate of 0 the pitched instruments come out silent, because their release starts from
    // a level of 0; the drums still sound.
    const float gate = std::max(gateSeconds, 0.0f);
    const float level = std::clamp(velocity, 0.0f, 1.0f);
    switch (instrument) {
        case Instrument::Bass:
            Bass(frequency, gate, level, out, sampleRate);
            break;
        case Instrument::Lead:
            Lead(frequency, gate, level, out, sampleRate);
            break;
        case Instrument::Pad:
            Pad(frequency, gate, level, out, sampleRate);
            break;
        case Instrument::Pluck:
            Pluck(frequency, gate, level, out, sampleRate);
            break;
        case Instrument::Kick:
            Kick(level, out, sampleRate);
            break;
        case Instrument::Snare:
            Snare(level, noiseSeed, out, sampleRate);
            break;
        case Instrument::HiHat:
            HiHat(gate, level, noiseSeed, out, sampleRate);
            break;
    }
}

}  // namespace freefall::synth

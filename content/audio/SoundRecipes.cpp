/*
 * Renders the game's sound effects and music into float buffers and lists the renderers in one
 * constant table. The directly synthesised effects size their buffer first, then walk it frame by
 * frame, feeding seeded noise and oscillators through filters and scaling the result by envelopes
 * or decays read at that frame's time. The two stings instead mix separately rendered instrument
 * notes, and the music entries hand a song to MusicLoops. The effects' generators and filters are
 * locals with fixed seeds, so no state carries over from one of them to the next.
 */
#include "content/audio/SoundRecipes.h"

#include <array>
#include <cmath>
#include <numbers>

#include "content/audio/Biquad.h"
#include "content/audio/Envelope.h"
#include "content/audio/Instrument.h"
#include "content/audio/MusicLoops.h"
#include "content/audio/Oscillator.h"
#include "content/audio/Signal.h"
#include "content/audio/WhiteNoise.h"

namespace freefall::synth {

namespace {
constexpr int RATE = SAMPLE_RATE;
constexpr float DT = 1.0f / static_cast<float>(RATE);
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// Filters with a moving cutoff are recomputed every 16 frames, about 0.36 ms at 44.1 kHz, which is
// much cheaper than new coefficients for each sample. Frame 0 is a multiple of 16, so a
// default-constructed filter is set before its first Process call.
constexpr size_t RECIPE_RETUNE_EVERY = 16;

// Computed from the frame number rather than by adding DT repeatedly, so rounding errors do not
// pile up over a long sound.
float TimeOf(size_t frame) {
    return static_cast<float>(frame) * DT;
}

// Rushing air: two decorrelated noise channels through slowly wandering band-passes over a
// low rumble. Rendered a little long and cross-faded round so it loops without a seam.
void Wind(std::vector<float>& out) {
    constexpr double LOOP_SECONDS = 6.0;
    const size_t loop = FramesFor(LOOP_SECONDS);
    // At 44.1 kHz the loop is 264600 frames; the 22050 rendered beyond it are the material for the
    // cross-fade.
    const size_t frames = loop + FramesFor(0.5);
    out.assign(frames * 2, 0.0f);
    for (int channel = 0; channel < 2; ++channel) {
        WhiteNoise noise(channel == 0 ? 11u : 29u);
        Biquad band;
        Biquad rumble(FilterKind::LowPass, 180.0f, 0.7f, RATE);
        Biquad air(FilterKind::HighPass, 2500.0f, 0.7f, RATE);
        // Shifts this channel's gusts in time, so left and right do not swell together. It is a
        // constant phase, so each sine still closes after the loop.
        const float wobble = channel == 0 ? 0.0f : 1.7f;
        for (size_t i = 0; i < frames; ++i) {
            const float t = TimeOf(i);
            // Gust rates are whole cycles per loop, so the gusting itself repeats cleanly too.
            const float gust = 0.5f + 0.3f * std::sin(TWO_PI * t / 6.0f + wobble) +
                               0.2f * std::sin(TWO_PI * t / 2.0f + 2.0f * wobble);
            // The gust value stays between 0 and 1 (0.5 plus or minus 0.3 and 0.2), so the band's
            // centre moves between 500 and 1400 Hz.
            if (i % RECIPE_RETUNE_EVERY == 0)
                band.Set(FilterKind::BandPass, 500.0f + 900.0f * gust, 0.9f, RATE);
            // Drawn once per frame and shared, so all three filters shape the same noise and each
            // one's state advances exactly one sample.
            const float n = noise.Next();
            const float value = 0.9f * band.Process(n) * (0.6f + 0.5f * gust) + 1.2f * rumble.Process(n) +
                                0.12f * air.Process(n) * gust;
            out[i * 2 + static_cast<size_t>(channel)] = value;
        }
    }
    CrossfadeLoop(out, 2, loop);
}

// A sharp crack of filtered noise that closes down fast, over a short low thump.
void Gunshot(std::vector<float>& out) {
    const Envelope crack = Envelope::Hit(0.0008f, 0.16f);
    const Envelope thump = Envelope::Hit(0.002f, 0.12f);
    out.assign(FramesFor(0.3), 0.0f);
    WhiteNoise noise(101);
    Biquad filter;
    Oscillator body(Waveform::Sine, RATE);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // The cutoff starts at 9300 Hz and has dropped to about 750 Hz after 0.1 s, which turns
        // the bright crack dull.
        if (i % RECIPE_RETUNE_EVERY == 0)
            filter.Set(FilterKind::LowPass, 300.0f + 9000.0f * std::exp(-t * 30.0f), 0.9f, RATE);
        const float n = filter.Process(noise.Next()) * crack.At(t, 0.0f);
        const float b = body.Next(55.0f + 90.0f * std::exp(-t * 40.0f)) * thump.At(t, 0.0f);
        // The two gains add up to 3.1, so loud moments depend on SoftClip to be rounded off
        // instead of passing straight through.
        out[i] = SoftClip(2.2f * n + 0.9f * b);
    }
}

// A bright metallic ping: inharmonic partials with a noise tick on the front.
void BulletHit(std::vector<float>& out) {
    const Envelope tick = Envelope::Hit(0.0005f, 0.025f);
    out.assign(FramesFor(0.22), 0.0f);
    WhiteNoise noise(202);
    Biquad high(FilterKind::HighPass, 2000.0f, 0.7f, RATE);
    std::array<Oscillator, 3> partials{Oscillator(Waveform::Sine, RATE),
                                       Oscillator(Waveform::Sine, RATE, 0.3),
                                       Oscillator(Waveform::Sine, RATE, 0.6)};
    // The upper two are about 1.46 and 2.23 times the lowest. Keeping these away from whole
    // multiples is what makes the ring sound like metal rather than a musical note; the higher
    // partials also start quieter and die faster.
    const std::array<float, 3> pitch{1850.0f, 2710.0f, 4130.0f};
    const std::array<float, 3> fall{22.0f, 30.0f, 45.0f};
    const Envelope ping = Envelope::Hit(0.0015f, 0.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        float ring = 0.0f;
        for (size_t k = 0; k < partials.size(); ++k)
            ring += partials[k].Next(pitch[k]) * std::exp(-t * fall[k]) / static_cast<float>(k + 1);
        out[i] = 0.6f * ring * ping.At(t, 0.0f) + 0.8f * high.Process(noise.Next()) * tick.At(t, 0.0f);
    }
}

// A falling, buzzing square with a burst of noise: something cartoonish giving up.
void EnemyDeath(std::vector<float>& out) {
    const Envelope amp{0.004f, 0.1f, 0.7f, 0.35f};
    const Envelope burst = Envelope::Hit(0.002f, 0.25f);
    out.assign(FramesFor(0.8), 0.0f);
    Oscillator buzz(Waveform::Square, RATE);
    Oscillator wobble(Waveform::Sine, RATE);
    WhiteNoise noise(303);
    Biquad tone(FilterKind::LowPass, 2500.0f, 1.0f, RATE);
    Biquad dust(FilterKind::BandPass, 900.0f, 0.8f, RATE);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Without the wobble the pitch falls from 690 Hz to about 118 Hz at 0.8 s, levelling out
        // towards 70 Hz. The 14 Hz wobble scales it by up to 8 percent, so its depth shrinks with
        // the pitch.
        const float f = (620.0f * std::exp(-t * 3.2f) + 70.0f) * (1.0f + 0.08f * wobble.Next(14.0f));
        const float b = tone.Process(buzz.Next(f)) * amp.At(t, 0.4f);
        out[i] = 0.55f * b + 0.9f * dust.Process(noise.Next()) * burst.At(t, 0.0f);
    }
}

// A propeller plane passing from left to right: engine harmonics and air noise, louder and
// brighter as it nears, the pitch dropping as it goes by.
void PlaneFlyBy(std::vector<float>& out) {
    constexpr float SECONDS = 3.5f;
    constexpr float PASS = 1.75f;  // moment of closest approach
    const size_t frames = FramesFor(SECONDS);
    out.assign(frames * 2, 0.0f);
    Oscillator engine(Waveform::Saw, RATE);
    Oscillator prop(Waveform::Square, RATE);
    WhiteNoise noise(404);
    Biquad tone;
    Biquad air;
    for (size_t i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        // Runs from -2.5 to 2.5 over the sound. At both ends nearness is about 0.14, and the
        // engine's pitch goes from roughly 103 Hz through 92 Hz overhead to 81 Hz.
        const float x = (t - PASS) / 0.7f;                  // position along the pass
        const float nearness = 1.0f / (1.0f + x * x);       // 1 overhead, small far away
        const float doppler = 1.0f - 0.12f * std::tanh(x);  // higher approaching, lower leaving
        if (i % RECIPE_RETUNE_EVERY == 0) {
            tone.Set(FilterKind::LowPass, 400.0f + 2600.0f * nearness, 0.9f, RATE);
            air.Set(FilterKind::BandPass, 700.0f + 1500.0f * nearness, 0.7f, RATE);
        }
        const float f = 92.0f * doppler;
        const float hum = tone.Process(0.6f * engine.Next(f) + 0.3f * prop.Next(f * 0.5f));
        const float value = (hum + 0.5f * air.Process(noise.Next())) * nearness;
        // Equal-power pan: the angle goes from near 0 (left) to near a quarter turn (right), and
        // cos and sin squared always add to 1. Overhead both gains are 0.707, so loudness follows
        // nearness alone.
        const double angle = (std::tanh(static_cast<double>(x)) + 1.0) * std::numbers::pi * 0.25;
        out[2 * i] = value * static_cast<float>(std::cos(angle));
        out[2 * i + 1] = value * static_cast<float>(std::sin(angle));
    }
}

// Two urgent beeps, a hollow square softened at the top.
void ObstacleWarning(std::vector<float>& out) {
    out.assign(FramesFor(0.55), 0.0f);
    Oscillator beep(Waveform::Square, RATE);
    Biquad soften(FilterKind::LowPass, 3500.0f, 0.7f, RATE);
    const Envelope amp{0.005f, 0.05f, 0.8f, 0.04f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float first = amp.At(t, 0.16f);
        // The same envelope started 0.26 s later; its time is negative until then.
        const float second = amp.At(t - 0.26f, 0.16f);
        // One oscillator plays both beeps. The pitch jumps at 0.24 s, after the first gate closes
        // at 0.16 s and before the second beep starts, so the step falls between them.
        const float f = t < 0.24f ? 880.0f : 1046.5f;
        out[i] = soften.Process(beep.Next(f)) * (first + second) * 0.6f;
    }
}

// Fabric catching air: a rising whoosh, a deep whump as the canopy fills, then a flutter.
void Parachute(std::vector<float>& out) {
    out.assign(FramesFor(1.0), 0.0f);
    WhiteNoise noise(505);
    Biquad whoosh;
    Biquad flap(FilterKind::BandPass, 350.0f, 1.2f, RATE);
    Oscillator whump(Waveform::Sine, RATE);
    Oscillator flutter(Waveform::Triangle, RATE);
    const Envelope rise{0.22f, 0.25f, 0.0f, 0.0f};
    const Envelope fill = Envelope::Hit(0.01f, 0.3f);
    const Envelope tail{0.02f, 0.2f, 0.4f, 0.35f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // The centre climbs from 400 to 2800 Hz in the first 0.25 s and then holds, because the
        // min stops it there.
        if (i % RECIPE_RETUNE_EVERY == 0)
            whoosh.Set(FilterKind::BandPass, 400.0f + 2400.0f * std::min(t / 0.25f, 1.0f), 0.8f, RATE);
        const float n = noise.Next();
        const float w = whoosh.Process(n) * rise.At(t, 0.0f);
        // The sweep is timed from the start of the sound, not of the whump, so the whump enters at
        // 0.2 s on about 65 Hz.
        const float body = whump.Next(70.0f - 25.0f * std::min(t, 1.0f)) * fill.At(t - 0.2f, 0.0f);
        const float f = flap.Process(n) * (0.6f + 0.4f * flutter.Next(17.0f)) * tail.At(t - 0.25f, 0.3f);
        out[i] = 1.1f * w + 0.9f * body + 1.3f * f;
    }
}

// A short, soft tick for buttons.
void UiTap(std::vector<float>& out) {
    out.assign(FramesFor(0.07), 0.0f);
    Oscillator blip(Waveform::Sine, RATE);
    Oscillator edge(Waveform::Triangle, RATE);
    const Envelope amp = Envelope::Hit(0.001f, 0.06f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Falls from 1500 to 1150 Hz over the 0.07 s buffer. A buffer longer than 0.3 s would take
        // this straight line below zero.
        const float f = 1500.0f - 5000.0f * t;
        out[i] = (0.8f * blip.Next(f) + 0.2f * edge.Next(f * 2.0f)) * amp.At(t, 0.0f);
    }
}

struct StingNote {
    float start;  // seconds
    int midiNote;
    float gate;
    float velocity;
};

// Mixes notes into one mono buffer of fixed length. Each note gets the next seed, counted from the
// list's order, so reordering notes changes the seeds they receive.
void RenderSting(Instrument instrument, std::span<const StingNote> notes, float seconds,
                 std::vector<float>& out) {
    out.assign(FramesFor(seconds), 0.0f);
    std::vector<float> note;
    uint32_t seed = 1;
    for (const StingNote& n : notes) {
        RenderNote(instrument, n.midiNote, n.gate, n.velocity, ++seed, note, RATE);
        const size_t start = FramesFor(n.start);
        // Notes are added, so they may overlap and form chords. Whatever rings past the end of the
        // sting is dropped.
        for (size_t i = 0; i < note.size() && start + i < out.size(); ++i) out[start + i] += note[i];
    }
}

// A quick rising major arpeggio landing on a held chord.
void Victory(std::vector<float>& out) {
    // Three short notes climb 0.12 s apart, then four start together at 0.36 s with the top one
    // loudest. Their gates close at 1.26 s, leaving 0.34 s of the buffer for ringing out.
    const std::array<StingNote, 7> notes{{{0.0f, 72, 0.12f, 0.8f},
                                          {0.12f, 76, 0.12f, 0.8f},
                                          {0.24f, 79, 0.12f, 0.85f},
                                          {0.36f, 84, 0.9f, 0.9f},
                                          {0.36f, 76, 0.9f, 0.5f},
                                          {0.36f, 79, 0.9f, 0.5f},
                                          {0.36f, 72, 0.9f, 0.45f}}};
    RenderSting(Instrument::Lead, notes, 1.6f, out);
}

// A slow, sagging fall in a minor key.
void Defeat(std::vector<float>& out) {
    const std::array<StingNote, 5> notes{{{0.0f, 67, 0.3f, 0.8f},
                                          {0.33f, 66, 0.3f, 0.75f},
                                          {0.66f, 65, 0.3f, 0.7f},
                                          {0.99f, 64, 0.7f, 0.8f},
                                          {0.99f, 55, 0.7f, 0.55f}}};
    RenderSting(Instrument::Pad, notes, 2.0f, out);
    // Pads start softly; the sting should not.
    std::vector<float> pluck;
    // Same notes and same length as the pad layer, so both buffers have equal size and the loop
    // below can index them together.
    RenderSting(Instrument::Pluck, notes, 2.0f, pluck);
    for (size_t i = 0; i < out.size(); ++i) out[i] += 0.8f * pluck[i];
}

void MenuMusic(std::vector<float>& out) {
    out = MusicLoops::RenderFinished(MusicLoops::MenuSong(), RATE);
}
void GameMusic(std::vector<float>& out) {
    out = MusicLoops::RenderFinished(MusicLoops::PlaySong(), RATE);
}

// The channel count and loop flag must match what the renderer writes: Wind and PlaneFlyBy fill
// two interleaved channels, the other effects one. Nothing checks this here.
constexpr std::array<SoundRecipe, 12> RECIPES{{
    {"Wind", 2, true, false, &Wind},
    {"Gunshot", 1, false, false, &Gunshot},
    {"BulletHit", 1, false, false, &BulletHit},
    {"EnemyDeath", 1, false, false, &EnemyDeath},
    {"PlaneFlyBy", 2, false, false, &PlaneFlyBy},
    {"ObstacleWarning", 1, false, false, &ObstacleWarning},
    {"Parachute", 1, false, false, &Parachute},
    {"UiTap", 1, false, false, &UiTap},
    {"Victory", 1, false, false, &Victory},
    {"Defeat", 1, false, false, &Defeat},
    {"MenuMusic", 2, true, true, &MenuMusic},
    {"GameMusic", 2, true, true, &GameMusic},
}};
}  // namespace

// The span points at a constant with static storage, so callers may keep it for the whole run.
std::span<const SoundRecipe> SoundRecipes() {
    return RECIPES;
}

}  // namespace freefall::synth

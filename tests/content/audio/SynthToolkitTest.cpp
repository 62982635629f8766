// The synthesis building blocks: pitch of the oscillators, what the filters let through,
// the envelope's shape, and the loop-making steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/audio/Biquad.h"
#include "content/audio/Envelope.h"
#include "content/audio/Oscillator.h"
#include "content/audio/Signal.h"
#include "content/audio/WhiteNoise.h"

namespace {

using namespace freefall::synth;

// At 441 Hz and 44100 samples a second one period is exactly 100 samples, so the loop covers 441
// periods and pitch is checked by counting crossings. One of slack allows for a crossing that
// falls on either end. Whole periods also make the mean a fair test for a constant offset.
TEST(SynthToolkit, OscillatorsRunAtTheirFrequencyAroundZero) {
    for (Waveform waveform : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        SCOPED_TRACE(static_cast<int>(waveform));
        Oscillator oscillator(waveform, 44100, 0.1);
        int upward = 0;
        double sum = 0.0;
        float peak = 0.0f;
        float previous = oscillator.Next(441.0f);
        for (int i = 1; i < 44100; ++i) {
            const float value = oscillator.Next(441.0f);
            // Only the step from below zero up to zero or above counts, which happens once per
            // period; the falling crossing would double the figure.
            if (previous < 0.0f && value >= 0.0f) ++upward;
            previous = value;
            sum += value;
            peak = std::max(peak, std::abs(value));
        }
        EXPECT_NEAR(upward, 441, 1);
        EXPECT_NEAR(sum / 44100.0, 0.0, 0.01);
        EXPECT_LT(peak, 1.2f);
        EXPECT_GT(peak, 0.9f);
    }
}

// The filter comes in by value, so each call works on its own copy and its running state cannot
// leak into the next case. The result is the plain output level, which the caller has to divide by
// the level of the sine that went in.
float RmsThrough(Biquad filter, float frequency) {
    Oscillator sine(Waveform::Sine);
    std::vector<float> out;
    for (int i = 0; i < 44100; ++i) out.push_back(filter.Process(sine.Next(frequency)));
    return Rms(std::span(out).subspan(4410));  // after the filter settles
}

TEST(SynthToolkit, FiltersPassTheirBandAndCutTheRest) {
    struct Case {
        FilterKind kind;
        float cutoff;
        float frequency;
        bool passes;
    };
    const Case cases[] = {
        {FilterKind::LowPass, 1000.0f, 100.0f, true},   {FilterKind::LowPass, 1000.0f, 8000.0f, false},
        {FilterKind::HighPass, 1000.0f, 8000.0f, true}, {FilterKind::HighPass, 1000.0f, 100.0f, false},
        {FilterKind::BandPass, 1000.0f, 1000.0f, true}, {FilterKind::BandPass, 1000.0f, 100.0f, false},
        {FilterKind::BandPass, 1000.0f, 9000.0f, false}};
    // A sine of amplitude 1 has an RMS of about 0.707, so dividing by it gives a gain of 1 for a
    // tone that passes unchanged.
    const float sineRms = std::sqrt(0.5f);
    for (const Case& c : cases) {
        const float gain = RmsThrough(Biquad(c.kind, c.cutoff, 0.707f), c.frequency) / sineRms;
        if (c.passes) {
            EXPECT_GT(gain, 0.9f) << static_cast<int>(c.kind) << " at " << c.frequency;
        } else {
            // The band pass sets this limit, as its sides are less steep than those of the other
            // two: a second-order one with a Q of 0.707 still lets through about 0.14 a decade
            // below its centre. Tightening the limit would fail that case first.
            EXPECT_LT(gain, 0.15f) << static_cast<int>(c.kind) << " at " << c.frequency;
        }
    }
}

TEST(SynthToolkit, EnvelopeRisesHoldsAndEndsInSilence) {
    const Envelope envelope{0.01f, 0.1f, 0.5f, 0.2f};
    EXPECT_EQ(envelope.At(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(envelope.At(0.005f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(envelope.At(0.01f, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(envelope.At(0.5f, 1.0f), 0.5f, 1e-5f);
    // This is 0.1 s into a 0.2 s release from the held level of 0.5. Half the release is left and
    // the fall is squared, so the level is 0.5 * 0.5 * 0.5 = 0.125, where a straight line would
    // give 0.25.
    EXPECT_NEAR(envelope.At(1.1f, 1.0f), 0.125f, 1e-4f);
    EXPECT_EQ(envelope.At(envelope.Length(1.0f), 1.0f), 0.0f);
    // Let go during the attack: the release starts from where the level got to.
    EXPECT_NEAR(envelope.At(0.105f, 0.005f), 0.5f * 0.25f, 1e-4f);
    const Envelope hit = Envelope::Hit(0.001f, 0.1f);
    EXPECT_GT(hit.At(0.05f, 0.0f), 0.0f);
    EXPECT_EQ(hit.At(0.1011f, 0.0f), 0.0f);
    // A hit lasts its attack and decay even when the gate is shorter.
    EXPECT_NEAR(hit.Length(0.0f), 0.101f, 1e-6f);
}

TEST(SynthToolkit, CrossfadedNoiseLoopsWithoutASeam) {
    WhiteNoise noise(5);
    std::vector<float> samples;
    Biquad smooth(FilterKind::LowPass, 500.0f, 0.707f);
    for (int i = 0; i < 5000; ++i) samples.push_back(smooth.Process(noise.Next()));
    // The crossfade changes the samples in place and shortens them, so the checks need this copy
    // of what was there.
    const std::vector<float> before = samples;
    CrossfadeLoop(samples, 1, 4000);
    ASSERT_EQ(samples.size(), 4000u);
    // The last frame is untouched and the first is now what followed it.
    EXPECT_EQ(samples.back(), before[3999]);
    EXPECT_NEAR(samples.front(), before[4000], 0.01f);
    // The 1000 frames beyond the loop's 4000 are what is blended into its start, so a frame this
    // far in has to come through unchanged.
    EXPECT_EQ(samples[2000], before[2000]);
}

TEST(SynthToolkit, LevellingAndClippingKeepWithinLimits) {
    std::vector<float> loud{0.0f, 3.0f, -2.0f, 0.5f};
    SoftClip(loud, 1.0f);
    EXPECT_LE(Peak(loud), 1.0f + 1e-6f);
    EXPECT_NEAR(SoftClip(0.1f), 0.1f, 1e-3f);

    std::vector<float> quiet(4410, 0.0f);
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.01f * std::sin(static_cast<float>(i) * 0.3f);
    // This sine has an RMS near 0.007 and needs a gain of about 28, which puts its peak near 0.28.
    // That is well below the ceiling of 0.9, so here the loudness target decides the gain.
    NormaliseLoudness(quiet, 1, 0.2f, 0.9f);
    EXPECT_NEAR(LoudestWindowRms(quiet, 1), 0.2f, 0.01f);
    // A single spike cannot be raised past the ceiling to reach the loudness.
    std::vector<float> spike(4410, 0.0f);
    spike[100] = 0.05f;
    // Here the ceiling decides: the gain stops at 0.9 / 0.05 = 18, and the loudness stays below
    // its target.
    NormaliseLoudness(spike, 1, 0.2f, 0.9f);
    EXPECT_NEAR(Peak(spike), 0.9f, 1e-5f);
}

}  // namespace

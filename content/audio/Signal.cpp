/*
 * Measures, mixes, shapes and loops whole sample buffers, changing them in place and keeping no
 * state between calls. The level steps build on the measuring ones: ScaleToPeak uses Peak, and
 * NormaliseLoudness uses LoudestWindowRms and then Peak. CrossfadeLoop and WrapTail both cut a
 * buffer to its loop length, the first blending the extra frames over the start, the second adding
 * them to it.
 */
#include "content/audio/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freefall::synth {

size_t FramesFor(double seconds, int sampleRate) {
    // Zero or negative times give 0 frames, as a negative count can't be held in size_t.
    return seconds > 0.0 ? static_cast<size_t>(std::llround(seconds * sampleRate)) : 0;
}

void MixMonoIntoStereo(std::span<float> destination, std::span<const float> source, size_t startFrame,
                       float gain, float pan) {
    // Pan -1..1 becomes an angle of 0..90 degrees. The squares of cosine and sine add up to 1, so
    // power stays even across the pan; the centre gives each side about 0.707 of the gain.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi * 0.25;
    const float left = gain * static_cast<float>(std::cos(angle));
    const float right = gain * static_cast<float>(std::sin(angle));
    const size_t frames = destination.size() / 2;
    // This must come before the subtraction below, which would wrap round for a start past the
    // end.
    if (startFrame >= frames) return;
    const size_t count = std::min(source.size(), frames - startFrame);
    float* out = destination.data() + startFrame * 2;
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] += source[i] * left;
        out[2 * i + 1] += source[i] * right;
    }
}

float SoftClip(float x) {
    // A rational tanh approximation, exact enough for shaping and much cheaper.
    const float c = std::clamp(x, -3.0f, 3.0f);
    // At the clamp's edge the curve gives 3 * 36 / 108 = 1, so it meets the limit without a step.
    return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

void SoftClip(std::span<float> samples, float drive) {
    for (float& s : samples) s = SoftClip(s * drive);
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float LoudestWindowRms(std::span<const float> samples, int channels, double windowSeconds, int sampleRate) {
    const size_t window =
        std::max<size_t>(FramesFor(windowSeconds, sampleRate), 1) * static_cast<size_t>(channels);
    if (samples.size() <= window) return Rms(samples);
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    double best = sum;
    for (size_t i = window; i < samples.size(); ++i) {
        // Slides the window by one sample, adding the newest square and dropping the oldest, so
        // the cost doesn't grow with the window's length.
        sum += static_cast<double>(samples[i]) * samples[i] -
               static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum);
    }
    // Rounding in the running sum could leave it just below 0, which the square root can't take.
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(window)));
}

void RemoveMean(std::span<float> samples, int channels) {
    const size_t stride = static_cast<size_t>(channels);
    const size_t frames = samples.size() / stride;
    if (frames == 0) return;
    for (size_t c = 0; c < stride; ++c) {
        double sum = 0.0;
        for (size_t f = 0; f < frames; ++f) sum += samples[f * stride + c];
        const float mean = static_cast<float>(sum / static_cast<double>(frames));
        for (size_t f = 0; f < frames; ++f) samples[f * stride + c] -= mean;
    }
}

void ScaleToPeak(std::span<float> samples, float peak) {
    const float current = Peak(samples);
    // Silence stays as it is; there is no peak to divide by.
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (float& s : samples) s *= gain;
}

void NormaliseLoudness(std::span<float> samples, int channels, float targetRms, float peakCeiling) {
    const float loudest = LoudestWindowRms(samples, channels);
    if (loudest <= 0.0f) return;
    float gain = targetRms / loudest;
    const float peak = Peak(samples) * gain;
    // For a loudest stretch of 0.1, a target of 0.22 and a peak of 0.5, the gain of 2.2 would lift
    // the peak to 1.1; a ceiling of 0.9 cuts the gain to 1.8.
    if (peak > peakCeiling) gain *= peakCeiling / peak;
    for (float& s : samples) s *= gain;
}

void CrossfadeLoop(std::vector<float>& samples, int channels, size_t loopFrames) {
    const size_t stride = static_cast<size_t>(channels);
    const size_t frames = samples.size() / stride;
    if (loopFrames == 0 || frames <= loopFrames) return;
    // The fade can't outrun the extra frames or the loop. With 1200 frames and a loop of 1000 it
    // covers 200, and frame 0 becomes almost wholly frame 1000, the natural successor of frame
    // 999.
    const size_t fade = std::min(frames - loopFrames, loopFrames);
    for (size_t f = 0; f < fade; ++f) {
        // Equal-power weights: the two stretches are unrelated noise, not copies.
        const double u = (static_cast<double>(f) + 0.5) / static_cast<double>(fade);
        const float in = static_cast<float>(std::sin(u * std::numbers::pi * 0.5));
        const float out = static_cast<float>(std::cos(u * std::numbers::pi * 0.5));
        for (size_t c = 0; c < stride; ++c) {
            float& head = samples[f * stride + c];
            head = head * in + samples[(loopFrames + f) * stride + c] * out;
        }
    }
    samples.resize(loopFrames * stride);
}

void WrapTail(std::vector<float>& samples, int channels, size_t loopFrames) {
    const size_t stride = static_cast<size_t>(channels);
    const size_t loopSamples = loopFrames * stride;
    // A buffer with no tail is padded with silence to the full loop length. A loop length of 0
    // empties it, and also never reaches the modulo below.
    if (loopSamples == 0 || samples.size() <= loopSamples) {
        samples.resize(loopSamples, 0.0f);
        return;
    }
    // A tail longer than the loop itself folds round more than once.
    for (size_t i = loopSamples; i < samples.size(); ++i) samples[i % loopSamples] += samples[i];
    // The loop length is a whole number of frames, so the folding kept each sample in its own
    // channel.
    samples.resize(loopSamples);
}

}  // namespace freefall::synth

#pragma once
// Whole-buffer steps used when finishing a sound: mixing, soft clipping, levels, and
// making a buffer loop without a seam. Buffers are interleaved frames of `channels`.
#include <cstddef>
#include <span>
#include <vector>

namespace freefall::synth {

inline constexpr int SAMPLE_RATE = 44100;

size_t FramesFor(double seconds, int sampleRate = SAMPLE_RATE);

// Adds a mono `source` into a stereo `destination` from `startFrame` on, with equal-power
// pan (-1 left .. 1 right); samples that would fall past the end are dropped.
void MixMonoIntoStereo(std::span<float> destination, std::span<const float> source, size_t startFrame,
                       float gain, float pan);

// tanh-like curve: near-linear for small input, never beyond ±1. `drive` pushes a buffer
// harder into the curve for more saturation.
float SoftClip(float x);
void SoftClip(std::span<float> samples, float drive);

float Peak(std::span<const float> samples);
float Rms(std::span<const float> samples);
// RMS of the loudest `windowSeconds` stretch: how loud a short effect feels at its strongest.
float LoudestWindowRms(std::span<const float> samples, int channels, double windowSeconds = 0.05,
                       int sampleRate = SAMPLE_RATE);

// Subtracts each channel's mean. Unlike a high-pass it keeps a loop's seam intact.
void RemoveMean(std::span<float> samples, int channels);
// Scales so the loudest stretch has `targetRms`, then down again if the peak would pass `peakCeiling`.
void NormaliseLoudness(std::span<float> samples, int channels, float targetRms, float peakCeiling);
void ScaleToPeak(std::span<float> samples, float peak);

// `samples` holds `loopFrames` plus some frames after them. The extra frames are cross-faded
// over the start and cut off, so the last frame runs on into the first as it ran into the extra.
void CrossfadeLoop(std::vector<float>& samples, int channels, size_t loopFrames);
// `samples` holds `loopFrames` plus the ringing-out of notes past the loop's end; that tail is
// added onto the start (as it sounds when the loop repeats) and cut off.
void WrapTail(std::vector<float>& samples, int channels, size_t loopFrames);

}  // namespace freefall::synth

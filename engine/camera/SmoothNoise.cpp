#include "engine/camera/SmoothNoise.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A 32-bit finaliser that spreads every input bit over the whole word.
uint32_t Mix(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

// Quintic fade: zero first and second derivatives at both ends, so the curve has no
// visible kinks where it crosses a lattice point.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

constexpr uint32_t CELL_MASK = static_cast<uint32_t>(SmoothNoise::PERIOD) - 1u;

}  // namespace

float SmoothNoise::Gradient(int64_t cell, uint32_t seed) {
    const uint32_t wrapped = static_cast<uint32_t>(static_cast<uint64_t>(cell)) & CELL_MASK;
    const uint32_t hash = Mix(wrapped ^ Mix(seed + 0x9E3779B9u));
    // 24 bits map exactly onto [0, 1] in float.
    return static_cast<float>(hash >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

float SmoothNoise::Sample(float x, uint32_t seed) {
    // Beyond 2^24 a float has no fraction left, so the noise would sit on lattice zeros.
    if (!std::isfinite(x) || std::fabs(x) >= 16777216.0f) return 0.0f;
    const float floor = std::floor(x);
    const auto cell = static_cast<int64_t>(floor);
    const float f = x - floor;
    const float left = Gradient(cell, seed) * f;
    const float right = Gradient(cell + 1, seed) * (f - 1.0f);
    // Each ramp reaches at most 0.5 in the middle of a cell; doubling fills [-1, 1]
    // (the clamp only catches rounding).
    return std::clamp(2.0f * (left + (right - left) * Fade(f)), -1.0f, 1.0f);
}

float SmoothNoise::Sample(double x, uint32_t seed) {
    if (!std::isfinite(x)) return 0.0f;
    double wrapped = std::fmod(x, PERIOD);
    if (wrapped < 0.0) wrapped += PERIOD;
    return Sample(static_cast<float>(wrapped), seed);
}

}  // namespace engine

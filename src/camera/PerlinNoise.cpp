/*
 * Samples gradient noise at a point: it finds the lattice cell, hashes its four corners through a
 * shuffled table, and blends the corners' gradient values with a smooth weight. The table is built
 * at compile time and nothing is written afterwards, so equal inputs give equal results. The
 * pattern repeats every 256 units along each axis.
 */
#include "camera/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace VelmoraTools::Cameras {
namespace {

constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // Fisher-Yates with a fixed linear congruential stream.
    uint32_t state = 0x2545F491u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of a power-of-two congruential generator have short periods, so they are
        // shifted out before the remainder.
        const auto j = static_cast<size_t>((state >> 8) % static_cast<uint32_t>(i + 1));
        const uint8_t swap = table[static_cast<size_t>(i)];
        table[static_cast<size_t>(i)] = table[j];
        table[j] = swap;
    }
    std::array<uint8_t, 512> doubled{};
    // Doubling avoids wrapping the sums inside Sample: the largest index there is 255 + 255 + 1 =
    // 511.
    for (size_t i = 0; i < 512; ++i) doubled[i] = table[i & 255u];
    return doubled;
}

constexpr std::array<uint8_t, 512> PERMUTATION = MakePermutation();

// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so neighbouring cells join without
// a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// One of eight unit-ish directions picked by the hash.
float Gradient(uint8_t hash, float x, float y) {
    switch (hash & 7u) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float PerlinNoise::Sample(float x, float y) {
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    // The mask also wraps negative cells: -1 becomes 255.
    const auto cellX = static_cast<size_t>(static_cast<int64_t>(floorX) & 255);
    const auto cellY = static_cast<size_t>(static_cast<int64_t>(floorY) & 255);
    const float fx = x - floorX;
    const float fy = y - floorY;
    const float u = Fade(fx);
    const float v = Fade(fy);

    const uint8_t a = PERMUTATION[cellX];
    const uint8_t b = PERMUTATION[cellX + 1];
    const uint8_t aa = PERMUTATION[a + cellY];
    const uint8_t ab = PERMUTATION[a + cellY + 1];
    const uint8_t ba = PERMUTATION[b + cellY];
    const uint8_t bb = PERMUTATION[b + cellY + 1];

    const float bottom = Mix(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    const float top = Mix(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    // The diagonal gradients reach at most about 1 in magnitude; keep the result in 0..1.
    const float value = 0.5f + 0.5f * Mix(bottom, top, v);
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace VelmoraTools::Cameras

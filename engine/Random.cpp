/*
 * A seeded generator with four words of state, and the mappings that turn its raw 32-bit output
 * into integers, floats, points, rotations and colours. Every sample comes from NextUInt, directly
 * or through Value and Signed, and each draw advances the state. The number and order of draws is
 * therefore part of the result: adding, dropping or reordering one changes everything that follows
 * for the same seed.
 */
#include "engine/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// splitmix64 spreads a small seed over the whole state, so nearby seeds give unrelated runs.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

constexpr uint32_t VALUE_STEPS = (1u << 24) - 1u;  // 24 bits fit a float mantissa exactly

}  // namespace

Random::Random(uint32_t seed) {
    Seed(seed);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Seed(uint32_t seed) {
    uint64_t x = seed;
    // SplitMix64 advances x through its reference, so the two calls give different halves of the
    // state. It adds its constant before mixing, so seed 0 works like any other.
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    _state.words = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                    static_cast<uint32_t>(b >> 32)};
    if (_state.words == std::array<uint32_t, 4>{}) _state.words[0] = 1u;
}

void Random::SetState(const RandomState& state) {
    if (state.words == std::array<uint32_t, 4>{}) {
        Log::Error("Random.SetState: an all-zero state is not valid; state unchanged");
        return;
    }
    _state = state;
}

// xoshiro128**
uint32_t Random::NextUInt() {
    auto& s = _state.words;
    // The output is taken from s[1] before the state moves on, and t must be saved before s[1] is
    // overwritten; the XOR steps depend on each other's order.
    const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span =
        static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
    // Multiply-and-reject: unbiased for any span, usually one draw.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    // The high half of the product is the result: with span 6, a draw of 0x90000000 gives 3. The
    // low half shows whether the draw falls in the uneven remainder. The threshold is 2^32 mod
    // span, 4 for span 6, so low values 0 to 3 are redrawn. It is always below span, so the modulo
    // is skipped when low is not.
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // The top 24 bits give 0 to 16777215; dividing by that maximum, not by 2^24, makes 1.0
    // reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(VALUE_STEPS);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding may land a hair outside; the bounds themselves must stay reachable and final.
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Signed() {
    return Value() * 2.0f - 1.0f;
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate their items left to right, so x, y and z take their draws in a fixed
        // order; constructor parentheses would not guarantee that.
        const Vector3 p{Signed(), Signed(), Signed()};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p{Signed(), Signed(), Signed()};
        const float sqr = glm::dot(p, p);
        // Points very near the centre would lose precision when scaled up.
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Signed(), Signed()};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quaternion Random::Rotation() {
    // A uniform direction in 4D is a uniform rotation.
    for (;;) {
        // About 31% of the points in this cube fall inside the 4D ball, so a rotation costs
        // roughly 13 draws on average, and the count varies.
        const glm::vec4 p{Signed(), Signed(), Signed(), Signed()};
        const float sqr = glm::dot(p, p);
        if (sqr <= 1.0f && sqr > 1e-4f) {
            const glm::vec4 n = p / std::sqrt(sqr);
            return Quaternion{n.w, n.x, n.y, n.z};
        }
    }
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    // Equal bounds still consume a draw, so a colour takes four whatever the ranges.
    const float hue = Clamp01(Range(hueMin, hueMax));
    const float saturation = Clamp01(Range(saturationMin, saturationMax));
    const float value = Clamp01(Range(valueMin, valueMax));
    const float alpha = Clamp01(Range(alphaMin, alphaMax));

    // Hue 1 is the same red as hue 0. Hue 0.5 at full saturation and value gives sector 3, f = 0,
    // p = 0 and q = 1, which is cyan.
    const float h = (hue >= 1.0f ? 0.0f : hue) * 6.0f;
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}

}  // namespace engine

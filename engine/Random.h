#pragma once
// Deterministic random numbers: the same seed gives the same sequence on every platform
// and standard library, because the generator and every mapping below are our own code
// using only exact float operations (no std:: distributions, no trigonometry).
#include <array>
#include <cstdint>

#include "engine/Math.h"

namespace engine {

// The full generator state, for saving a run or folding it into a determinism hash.
struct RandomState {
    std::array<uint32_t, 4> words{};
    bool operator==(const RandomState&) const = default;
};

class Random {
public:
    explicit Random(uint32_t seed = 0);

    // The process-wide generator used by the game; the app seeds it from --seed.
    static Random& Shared();

    void Seed(uint32_t seed);
    RandomState State() const { return _state; }
    // An all-zero state would make the generator emit zeros forever: it is refused.
    void SetState(const RandomState& state);

    uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();

    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();
    // Uniformly distributed over all rotations.
    Quaternion Rotation();
    // Hue, saturation and value ranges in 0..1, alpha range too; opaque by default.
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                   float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                   float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    // Uniform in [-1, 1] on each axis, for the rejection samplers.
    float Signed();

    RandomState _state;
};

}  // namespace engine

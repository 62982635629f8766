#pragma once
// How a camera shakes: per axis, an amplitude and a frequency for the position (units,
// in the camera's own frame) and for the rotation (Euler degrees). Each of the six
// channels reads its own stream of smooth noise, so the axes move independently; the
// offsets never exceed their amplitudes and are all zero when the amplitudes are.
//
// JSON: {"positionAmplitude": [x, y, z], "positionFrequency": ..., "rotationAmplitude":
// ..., "rotationFrequency": ...}; each member optional, and a single number stands for
// the same value on all three axes.
#include <cstdint>

#include "engine/Json.h"
#include "engine/Math.h"

namespace engine {

struct NoiseOffset {
    Vector3 position{0.0f};
    Vector3 rotationDegrees{0.0f};
    Quaternion Rotation() const { return Euler(rotationDegrees); }
};

struct NoiseProfile {
    Vector3 positionAmplitude{0.0f};
    Vector3 positionFrequency{1.0f};  // noise cells per second; a cell is about one swing
    Vector3 rotationAmplitude{0.0f};
    Vector3 rotationFrequency{1.0f};

    bool IsSilent() const { return positionAmplitude == Vector3(0.0f) && rotationAmplitude == Vector3(0.0f); }

    // The offsets `seconds` into the shake, for the streams chosen by `seed`;
    // `amplitudeGain` and `frequencyGain` scale every channel (a shake's strength, its speed).
    NoiseOffset Sample(double seconds, uint32_t seed, float amplitudeGain = 1.0f,
                       float frequencyGain = 1.0f) const;
};

void to_json(OrderedJson& json, const NoiseProfile& profile);
void from_json(const OrderedJson& json, NoiseProfile& profile);

}  // namespace engine

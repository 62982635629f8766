#include "engine/camera/NoiseProfile.h"

#include "engine/camera/SmoothNoise.h"

namespace engine {
namespace {

// Six streams per seed: position x, y, z, then rotation x, y, z.
constexpr uint32_t CHANNELS = 6;

Vector3 SampleAxes(const Vector3& amplitude, const Vector3& frequency, double seconds, uint32_t firstStream,
                   float amplitudeGain, float frequencyGain) {
    Vector3 result{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        const float scale = amplitude[axis] * amplitudeGain;
        if (scale == 0.0f) continue;
        const uint32_t stream = firstStream + static_cast<uint32_t>(axis);
        // Gradient noise is zero on whole numbers; a phase per stream keeps the axes from
        // passing through rest all at the same moment.
        const double phase = static_cast<double>(stream % 64u) * 0.6180339887498949;
        const double x = seconds * static_cast<double>(frequency[axis] * frequencyGain) + phase;
        result[axis] = scale * SmoothNoise::Sample(x, stream);
    }
    return result;
}

}  // namespace

NoiseOffset NoiseProfile::Sample(double seconds, uint32_t seed, float amplitudeGain, float frequencyGain) const {
    const uint32_t first = seed * CHANNELS;
    NoiseOffset offset;
    offset.position =
        SampleAxes(positionAmplitude, positionFrequency, seconds, first, amplitudeGain, frequencyGain);
    offset.rotationDegrees =
        SampleAxes(rotationAmplitude, rotationFrequency, seconds, first + 3, amplitudeGain, frequencyGain);
    return offset;
}

}  // namespace engine

/*
 * Turns a time and a seed into position and rotation offsets, and reads and writes the profile's
 * settings as JSON. Sample maps the seed to a block of noise streams and has SampleAxes fill the
 * position from the first three and the rotation from the other three. Nothing is remembered
 * between calls, so the same profile, time, seed and gains give the same offsets.
 */
#include "engine/camera/NoiseProfile.h"

#include <string>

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
        // A still axis skips the noise lookup and keeps its zero. Streams are numbered by axis, so
        // skipping one does not change what the others read.
        if (scale == 0.0f) continue;
        const uint32_t stream = firstStream + static_cast<uint32_t>(axis);
        // Gradient noise is zero on whole numbers; a phase per stream keeps the axes from
        // passing through rest all at the same moment.
        const double phase = static_cast<double>(stream % 64u) * 0.6180339887498949;
        // The time is multiplied in double, so a long-running shake keeps its fine steps. For
        // stream 1 at frequency 2, half a second gives x = 1 + 0.618.
        const double x = seconds * static_cast<double>(frequency[axis] * frequencyGain) + phase;
        result[axis] = scale * SmoothNoise::Sample(x, stream);
    }
    return result;
}

OrderedJson AxesJson(const Vector3& axes) {
    return OrderedJson::array({axes.x, axes.y, axes.z});
}

// An absent member leaves the axes as they were, so defaults survive a partial profile. A single
// number such as 0.5 becomes (0.5, 0.5, 0.5).
void ReadAxes(const OrderedJson& json, const char* name, Vector3& axes) {
    const auto found = json.find(name);
    if (found == json.end()) return;
    if (found->is_number()) {
        axes = Vector3(json_detail::CheckedNumber<float>(*found, name));
        return;
    }
    if (!found->is_array() || found->size() != 3) {
        throw JsonMemberError(name, "must be a number or an array of three numbers");
    }
    // Read into a local first, so a bad element throws before the caller's axes are partly
    // overwritten.
    Vector3 read{0.0f};
    for (size_t axis = 0; axis < 3; ++axis) {
        const OrderedJson& value = (*found)[axis];
        // The path names the failing element, for example "positionAmplitude.2" for z.
        const std::string path = std::string(name) + "." + std::to_string(axis);
        if (!value.is_number()) throw JsonMemberError(path, "must be a number");
        read[static_cast<int>(axis)] = json_detail::CheckedNumber<float>(value, path);
    }
    axes = read;
}

}  // namespace

void to_json(OrderedJson& json, const NoiseProfile& profile) {
    json = OrderedJson::object();
    json["positionAmplitude"] = AxesJson(profile.positionAmplitude);
    json["positionFrequency"] = AxesJson(profile.positionFrequency);
    json["rotationAmplitude"] = AxesJson(profile.rotationAmplitude);
    json["rotationFrequency"] = AxesJson(profile.rotationFrequency);
}

void from_json(const OrderedJson& json, NoiseProfile& profile) {
    if (!json.is_object()) json_detail::ThrowNotAnObject(json.type_name());
    ReadAxes(json, "positionAmplitude", profile.positionAmplitude);
    ReadAxes(json, "positionFrequency", profile.positionFrequency);
    ReadAxes(json, "rotationAmplitude", profile.rotationAmplitude);
    ReadAxes(json, "rotationFrequency", profile.rotationFrequency);
}

NoiseOffset NoiseProfile::Sample(double seconds, uint32_t seed, float amplitudeGain,
                                 float frequencyGain) const {
    // Seed 2 starts at stream 12: position reads 12 to 14 and rotation 15 to 17, clear of seed 3,
    // which starts at 18.
    const uint32_t first = seed * CHANNELS;
    NoiseOffset offset;
    offset.position =
        SampleAxes(positionAmplitude, positionFrequency, seconds, first, amplitudeGain, frequencyGain);
    offset.rotationDegrees =
        SampleAxes(rotationAmplitude, rotationFrequency, seconds, first + 3, amplitudeGain, frequencyGain);
    return offset;
}

}  // namespace engine

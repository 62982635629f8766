#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The shape of a blend between two cameras over its duration.
enum class CameraBlendStyle {
    Cut,        // no blend: the new camera at once
    Linear,     // constant speed
    EaseInOut,  // smoothstep: slow start and end
    EaseIn,     // slow start (quadratic)
    EaseOut,    // slow end (quadratic)
    Custom,     // the definition's curve over normalised time
};

// The names files use: the enumerators' own ("EaseInOut").
std::string_view CameraBlendStyleName(CameraBlendStyle style);
std::optional<CameraBlendStyle> ParseCameraBlendStyle(std::string_view name);

}  // namespace engine

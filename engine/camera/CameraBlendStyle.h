#pragma once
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

}  // namespace engine

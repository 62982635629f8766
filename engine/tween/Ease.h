#pragma once
// The easing shapes of a tween: how its progress through one loop (0..1) maps to
// the share of its change applied. Every shape starts at 0 and ends at 1.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// `t` is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace engine

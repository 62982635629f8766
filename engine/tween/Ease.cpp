/*
 * Turns a tween's linear progress into eased progress with stateless closed-form polynomials and
 * sinusoids.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/Math.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    // Without the clamp the curves leave their shape: OutQuad at 1.5 would fall back to 0.75.
    t = Clamp01(t);
    constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the switch between them doesn't jump.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * 2.0f * HALF_PI));
    }
    // Reached only by a value matching no enumerator, which then eases linearly.
    return t;
}

}  // namespace engine

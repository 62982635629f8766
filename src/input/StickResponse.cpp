/*
 * Shape computes a value in one call, while ReturningToZero is a coroutine that writes to its
 * caller's value once per frame until the duration is over.
 */
#include "input/StickResponse.h"

#include "engine/World.h"
#include "foundation/TimeTolerance.h"

namespace InputUtils {

using engine::Vector2;

Vector2 StickResponse::Shape(Vector2 v, float fullLength, const engine::AnimationCurve& curve) {
    const float length = glm::length(v);
    // Written as a negation so that a NaN length also gives zero.
    if (!(length > engine::EPSILON)) return Vector2(0.0f);
    const float fraction = fullLength > 0.0f ? engine::Clamp01(length / fullLength) : 1.0f;
    // A drag of (30, 40) against 200 has fraction 0.25, and a linear curve makes it (0.15, 0.2).
    return v / length * curve.Evaluate(fraction);
}

engine::Task StickResponse::ReturningToZero(Vector2& value, float duration,
                                            engine::Event<Vector2>& onChanged) {
    engine::World* world = engine::World::Current();
    if (world != nullptr && duration > 0.0f) {
        const engine::Time& time = world->GetTime();
        // Copied because `value` is overwritten each frame and the fall is measured from the
        // start.
        const Vector2 startValue = value;
        const double startTime = time.GameTime();
        // A duration that ends on a frame is reached on that frame, not one later.
        for (double elapsed = 0.0; !VelmoraTools::TimeReached(elapsed, duration);
             elapsed = time.GameTime() - startTime) {
            value = startValue * (1.0f - engine::Clamp01(static_cast<float>(elapsed / duration)));
            onChanged.Invoke(value);
            co_await engine::NextFrame();
        }
    }
    // Reached directly without a world or a positive duration, so the value then drops to zero at
    // once.
    value = Vector2(0.0f);
    onChanged.Invoke(value);
}

}  // namespace InputUtils

/*
 * Reduces a Vector2, read as an interval from x to y, to one float.
 */
#include "foundation/VectorX.h"

#include "engine/Random.h"

namespace VelmoraTools {

float VectorX::Lerp(const Vector2& interval, float value) {
    // The interval may descend: (10, 4) at 0.5 gives 7.
    return interval.x + (interval.y - interval.x) * engine::Clamp01(value);
}

float VectorX::RandomRange(const Vector2& range) {
    return engine::Random::Shared().Range(range.x, range.y);
}

}  // namespace VelmoraTools

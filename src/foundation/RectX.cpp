/*
 * Makes two Range calls on the shared generator, x before y, so swapping them would change the
 * points a given generator state produces.
 */
#include "foundation/RectX.h"

#include "engine/Random.h"

namespace VelmoraTools {

engine::Vector2 RectX::GetRandomPosition(const engine::UiRect& rect) {
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(-rect.width * 0.5f, rect.width * 0.5f);
    const float y = random.Range(-rect.height * 0.5f, rect.height * 0.5f);
    return rect.Min() + engine::Vector2(x, y);
}

}  // namespace VelmoraTools

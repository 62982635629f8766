#pragma once
// Random points around an interface rectangle.
#include "engine/Math.h"
#include "engine/ui/UiRect.h"

namespace VelmoraTools {

class RectX {
public:
    // The rectangle's minimum corner plus an offset uniform in [-w/2, w/2] x [-h/2, h/2]
    // from the shared generator.
    static engine::Vector2 GetRandomPosition(const engine::UiRect& rect);
};

}  // namespace VelmoraTools

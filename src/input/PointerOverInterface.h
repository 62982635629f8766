#pragma once
// Whether a screen point (pixels, origin bottom-left) lies over an interface element
// that takes touches. Kept in one place so the touch layer has a single seam to the UI.
#include "engine/Math.h"

namespace engine {
class World;
}

namespace VelmoraTools::TouchInput {

bool IsPointerOverInterface(engine::World& world, engine::Vector2 screenPoint);

}  // namespace VelmoraTools::TouchInput

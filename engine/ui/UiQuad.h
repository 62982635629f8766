#pragma once
// One textured, coloured quad produced by a widget before it is batched for the renderer.
#include <memory>

#include "engine/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiQuad {
    // Lower-left, lower-right, upper-right, upper-left.
    Vector2 corners[4]{};
    // Texture region in pixels (x0, y0, x1, y1), y counted down from the top row. Kept in
    // pixels until batching because a font atlas may grow while a frame is being built.
    Vector4 texRect{0.0f};
    std::shared_ptr<const UiTexture> texture;  // null: plain colour
    Color color{1.0f};
};

}  // namespace engine

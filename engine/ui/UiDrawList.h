#pragma once
// What the interface widgets hand to the renderer each frame: textured, coloured
// triangles in screen pixels (origin bottom-left), in drawing order.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Pixels owned by the interface (font atlases, generated sprites). The renderer
// uploads a texture again whenever `version` changes.
struct UiTexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
    uint64_t version = 1;
};

struct UiVertex {
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 uv;        // 0..1, v = 0 at the top row of the texture
    Color color;
};

struct UiDrawBatch {
    std::shared_ptr<const UiTexture> texture;  // null: plain colour
    std::vector<UiVertex> vertices;            // three per triangle
    bool clip = false;                         // scissor to clipRect when set
    Vector4 clipRect{0.0f};                    // x, y, width, height in pixels
};

struct UiDrawList {
    std::vector<UiDrawBatch> batches;  // back to front
    void Clear() { batches.clear(); }
};

}  // namespace engine

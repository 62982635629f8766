#pragma once
// One mesh drawn with one material at one place, as renderers hand them to the RenderSystem.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Mesh;
class Material;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    int sortingOrder = 0;        // transparent items: lower first, then back to front
    Color tint = Colors::White;  // times the material's main colour, per instance
};

// What the GPU reads per instance: the model matrix and the final colour.
struct InstanceData {
    Matrix4 model{1.0f};
    Color color = Colors::White;
};

}  // namespace engine

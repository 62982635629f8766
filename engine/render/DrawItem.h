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
    // Skinned items: one world-space matrix per bone (bone local-to-world times bind pose),
    // owned by the renderer until the frame is drawn; `model` is then unused.
    const Matrix4* palette = nullptr;
    uint32_t paletteSize = 0;
};

// What the GPU reads per instance: the model matrix, the final colour and, for skinned
// instances, where the instance's bone matrices start in the frame's palette.
struct InstanceData {
    Matrix4 model{1.0f};
    Color color = Colors::White;
    float paletteBase = 0.0f;
};

}  // namespace engine

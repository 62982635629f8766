#pragma once
// A soft, dark, round shadow marker: a square in the object's xz plane (facing its
// +y, so an object turned to a surface normal lies on that surface), raised
// `surfaceOffset` along +y so it never fights the ground for depth. It draws with
// one shared transparent material and a radial falloff texture made in code, and
// takes its colour per instance, so every shadow in view is one instanced draw.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Texture;

class BlobShadowQuad : public Renderer {
public:
    BlobShadowQuad();
    BlobShadowQuad(const BlobShadowQuad& other) = default;

    // Authored settings.
    float size = 1.0f;  // diameter of the shadow, before the object's scale
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    float surfaceOffset = 0.02f;

    // White, with alpha falling from 1 at the centre to 0 at the rim and outside it.
    static std::shared_ptr<Texture> FalloffTexture();
    // The shared transparent material the shadows draw with unless given another.
    static std::shared_ptr<Material> DefaultMaterial();
    static const std::shared_ptr<Mesh>& QuadMesh();

    Matrix4 QuadMatrix() const;

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace engine

/*
 * Draws a sprite by scaling one quad mesh, shared by all sprites, with a per-object matrix.
 * Texture and tint live in a material that each renderer owns, and the setters push every change
 * into it at once, so drawing only reads. Bounds and drawing use the same matrix and therefore
 * agree.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/SceneObject.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {
const std::shared_ptr<Mesh>& UnitQuad() {
    static const std::shared_ptr<Mesh> quad = Mesh::Quad();
    return quad;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : m_spriteMaterial(std::make_shared<Material>("Sprite")) {
    m_spriteMaterial->SetName("Sprite");
    m_spriteMaterial->SetMode(RenderingMode::Transparent);
    RefreshSpriteMaterial();
}

SpriteRenderer::SpriteRenderer(std::shared_ptr<Texture> sprite, Color color) : SpriteRenderer() {
    m_sprite = std::move(sprite);
    m_color = color;
    RefreshSpriteMaterial();
}

// The material is cloned, not shared, so tinting the copy leaves the original's colour alone.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other),
      m_sprite(other.m_sprite),
      m_color(other.m_color),
      m_size(other.m_size),
      m_spriteMaterial(std::make_shared<Material>(*other.m_spriteMaterial)) {}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> sprite) {
    m_sprite = std::move(sprite);
    RefreshSpriteMaterial();
}

void SpriteRenderer::SetColor(const Color& color) {
    m_color = color;
    RefreshSpriteMaterial();
}

void SpriteRenderer::RefreshSpriteMaterial() {
    m_spriteMaterial->SetTexture("_MainTex", m_sprite);
    m_spriteMaterial->SetColor("_Color", m_color);
}

Matrix4 SpriteRenderer::QuadMatrix() const {
    // The size scales first, in the object's own space, so it follows the object's rotation; z
    // keeps a factor of 1.
    return GetTransform().LocalToWorldMatrix() * TRS(Vec3::Zero, IDENTITY_ROTATION, Vector3{m_size, 1.0f});
}

Bounds SpriteRenderer::WorldBounds() const {
    return UnitQuad()->LocalBounds().Transformed(QuadMatrix());
}

void SpriteRenderer::AppendDrawItems(const Camera&, std::vector<DrawItem>& out) {
    // An assigned material wins outright: the sprite's texture and tint are then not applied to
    // it.
    const Material* material = ActiveMaterial() != nullptr ? ActiveMaterial() : m_spriteMaterial.get();
    out.push_back(DrawItem{UnitQuad().get(), material, QuadMatrix(), SortingOrder()});
}

}  // namespace engine

#pragma once
// A textured, tinted quad of `Size()` world units in the object's xy plane, drawn
// in the transparent pass. Without a material of its own choosing it draws with
// an internal "Sprite" material built from the sprite and colour.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Mesh;

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    explicit SpriteRenderer(std::shared_ptr<Texture> sprite, Color color = Colors::White);
    SpriteRenderer(const SpriteRenderer& other);

    const std::shared_ptr<Texture>& Sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Texture> sprite);
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color);
    const Vector2& Size() const { return m_size; }
    void SetSize(const Vector2& size) { m_size = size; }

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void RefreshSpriteMaterial();
    Matrix4 QuadMatrix() const;

    std::shared_ptr<Texture> m_sprite;
    Color m_color = Colors::White;
    Vector2 m_size{1.0f};
    std::shared_ptr<Material> m_spriteMaterial;
};

}  // namespace engine

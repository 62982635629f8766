#pragma once
// A named region of an interface texture, drawn by images and inline in text.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Sprite {
public:
    // The region is in texture pixels (x, y from the top-left, width, height). A missing
    // texture or a region outside it is logged and gives null.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const UiTexture> texture,
                                          const Vector4& pixelRegion);
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const UiTexture> texture);

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<const UiTexture>& Texture() const { return m_texture; }
    const Vector4& PixelRegion() const { return m_region; }
    // Region as (x0, y0, x1, y1) texture pixels.
    Vector4 TexRect() const {
        return {m_region.x, m_region.y, m_region.x + m_region.z, m_region.y + m_region.w};
    }
    // Width over height.
    float Aspect() const { return m_region.w > 0.0f ? m_region.z / m_region.w : 1.0f; }

private:
    Sprite(std::string name, std::shared_ptr<const UiTexture> texture, const Vector4& region)
        : m_name(std::move(name)), m_texture(std::move(texture)), m_region(region) {}

    std::string m_name;
    std::shared_ptr<const UiTexture> m_texture;
    Vector4 m_region;
};

}  // namespace engine

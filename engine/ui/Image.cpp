/*
 * Turns the image into at most one tinted quad, cutting a filled image's rectangle and texture
 * region by the same fraction so that the sprite is cropped, not squeezed.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::AppendQuads(const UiRect& rect, float /*pixelsPerUnit*/, std::vector<UiQuad>& out) const {
    float x0 = rect.x;
    float x1 = rect.x + rect.width;
    const float y0 = rect.y;
    const float y1 = rect.y + rect.height;
    Vector4 tex = m_sprite ? m_sprite->TexRect() : Vector4{0.0f};
    if (m_type == ImageType::Filled) {
        if (m_fillAmount <= 0.0f) return;
        const float shown = rect.width * m_fillAmount;
        const float texShown = (tex.z - tex.x) * m_fillAmount;
        // Filled to 0.25, a rectangle from 0 to 200 shows 0 to 50 from the left or 150 to 200 from
        // the right.
        if (m_fillOrigin == ImageFillOrigin::Left) {
            x1 = x0 + shown;
            tex.z = tex.x + texShown;
        } else {
            x0 = x1 - shown;
            tex.x = tex.z - texShown;
        }
    }
    UiQuad quad;
    quad.corners[0] = {x0, y0};
    quad.corners[1] = {x1, y0};
    quad.corners[2] = {x1, y1};
    quad.corners[3] = {x0, y1};
    quad.texRect = tex;
    if (m_sprite) quad.texture = m_sprite->Texture();
    quad.color = TintedColor();
    out.push_back(quad);
}

}  // namespace engine

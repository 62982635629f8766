#pragma once
// A rectangle of colour, or of a sprite tinted by the colour. Filled images show only
// FillAmount of their width, growing from the left or the right edge.
#include <memory>

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class ImageFillOrigin { Left, Right };

class Image : public Widget {
public:
    const std::shared_ptr<const engine::Sprite>& Sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<const engine::Sprite> sprite) { m_sprite = std::move(sprite); }
    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }
    ImageFillOrigin FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(ImageFillOrigin origin) { m_fillOrigin = origin; }

    void AppendQuads(const UiRect& rect, float pixelsPerUnit, std::vector<UiQuad>& out) const override;

private:
    std::shared_ptr<const engine::Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    float m_fillAmount = 1.0f;
    ImageFillOrigin m_fillOrigin = ImageFillOrigin::Left;
};

}  // namespace engine

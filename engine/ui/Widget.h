#pragma once
// Base of the visible interface elements (images, texts). A widget draws inside its
// object's layout rectangle and, when it is a raycast target, catches touches there.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Widget : public Component {
public:
    const engine::Color& Color() const { return m_color; }
    void SetColor(const engine::Color& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    // Multiplied with the colour; buttons write it to show their pressed and disabled states.
    const engine::Color& StateTint() const { return m_stateTint; }
    void SetStateTint(const engine::Color& tint) { m_stateTint = tint; }

    // Quads in the rectangle's local space (pivot at the origin). `pixelsPerUnit` tells
    // text how many screen pixels one local unit covers, so glyphs are baked sharp; 0 when
    // unknown (world-space canvases).
    virtual void AppendQuads(const UiRect& rect, float pixelsPerUnit, std::vector<UiQuad>& out) const = 0;

protected:
    engine::Color TintedColor() const { return m_color * m_stateTint; }

private:
    engine::Color m_color{1.0f};
    engine::Color m_stateTint{1.0f};
    bool m_raycastTarget = true;
};

}  // namespace engine

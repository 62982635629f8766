/*
 * Puts the pose described by up to three optional tracks onto a menu's body. The position ends are
 * authored as fractions of the body size, so InUnitsOf has to convert them before the start, end
 * or timed pose is applied. Absent tracks leave their property alone.
 */
#include "menus/BodyTracks.h"

#include "engine/Transform.h"
#include "menus/Body.h"
#include "menus/Menu.h"

namespace VelmoraTools::Menus {

// Works on a copy, so the authored fractions survive and can be converted again after a resize.
// For a body of 400 by 200, a start of (0, -1) becomes (0, -200).
BodyTracks BodyTracks::InUnitsOf(Menu& menu) const {
    BodyTracks inUnits = *this;
    if (inUnits.position) {
        const engine::Vector2 size = BodySize(menu);
        inUnits.position->from *= size;
        inUnits.position->to *= size;
    }
    return inUnits;
}

void BodyTracks::SetStart(Menu& menu) const {
    if (position) SetAnchoredPosition(menu, position->from);
    if (scale) SetLocalScale(menu, scale->from);
    if (alpha) SetAlpha(menu, alpha->from);
}

void BodyTracks::SetEnd(Menu& menu) const {
    if (position) SetAnchoredPosition(menu, position->to);
    if (scale) SetLocalScale(menu, scale->to);
    if (alpha) SetAlpha(menu, alpha->to);
}

void BodyTracks::Apply(Menu& menu, double elapsed) const {
    if (alpha) {
        // An empty value means the track has nothing to set at this time, so the property keeps
        // what it had.
        if (const auto value = alpha->At(elapsed)) SetAlpha(menu, *value);
    }
    if (position) {
        if (const auto value = position->At(elapsed)) SetAnchoredPosition(menu, *value);
    }
    if (scale) {
        if (const auto value = scale->At(elapsed)) SetLocalScale(menu, *value);
    }
}

void BodyTracks::SetAlpha(Menu& menu, float alpha) {
    Menus::Body* body = menu.Body();
    engine::WidgetGroup* group = body != nullptr ? body->AlphaGroup() : nullptr;
    if (group != nullptr) group->SetAlpha(alpha);
}

void BodyTracks::SetAnchoredPosition(Menu& menu, const engine::Vector2& position) {
    Menus::Body* body = menu.Body();
    engine::LayoutRect* rect = body != nullptr ? body->LayoutRect() : nullptr;
    if (rect != nullptr) rect->SetAnchoredPosition(position);
}

void BodyTracks::SetLocalScale(Menu& menu, const engine::Vector3& scale) {
    if (Menus::Body* body = menu.Body()) body->GetTransform().SetLocalScale(scale);
}

// The zero fallback makes both converted position ends zero when there is no rectangle.
engine::Vector2 BodyTracks::BodySize(Menu& menu) {
    Menus::Body* body = menu.Body();
    engine::LayoutRect* rect = body != nullptr ? body->LayoutRect() : nullptr;
    return rect != nullptr ? rect->Rect().Size() : engine::Vector2{0.0f};
}

}  // namespace VelmoraTools::Menus

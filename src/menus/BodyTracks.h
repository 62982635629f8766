#pragma once
// What a timed transition animates on a menu's body, as curve tracks: the widget
// group's alpha (clamped to its ends), the rectangle's anchored position (authored in
// units of the body's width and height) and the local scale (both following an
// overshooting curve past their ends). A transition fills in the tracks it animates.
#include <optional>

#include "engine/CurveTrack.h"
#include "engine/Math.h"

namespace VelmoraTools::Menus {

class Menu;

struct BodyTracks {
    // The whole animation; every track ends at or before it.
    double duration = 0.0;
    std::optional<engine::CurveTrack<float>> alpha;
    std::optional<engine::CurveTrack<engine::Vector2>> position;
    std::optional<engine::CurveTrack<engine::Vector3>> scale;

    // The same tracks with the position ends turned into units by the body's current size.
    BodyTracks InUnitsOf(Menu& menu) const;
    void SetStart(Menu& menu) const;
    void SetEnd(Menu& menu) const;
    // The pose `elapsed` seconds in; a track that has not started yet is left untouched.
    void Apply(Menu& menu, double elapsed) const;

    // Setters on the body; a menu without a body (or the part concerned) is left alone.
    static void SetAlpha(Menu& menu, float alpha);
    static void SetAnchoredPosition(Menu& menu, const engine::Vector2& position);
    static void SetLocalScale(Menu& menu, const engine::Vector3& scale);
    // The body's current width and height (zero without a body rectangle).
    static engine::Vector2 BodySize(Menu& menu);
};

}  // namespace VelmoraTools::Menus

#pragma once
// Anchored rectangle of an object under a canvas. The anchors are fractions of the
// parent's rectangle; the size is the anchor span times the parent's size plus SizeDelta;
// the pivot lands at the anchor reference point (the anchors blended by the pivot) plus
// AnchoredPosition. The object's Transform adds rotation about z and scale (x, y), both
// around the pivot; its position is not used, the anchors place the object.
#include "engine/Component.h"
#include "engine/ui/UiLayoutFrame.h"
#include "engine/ui/UiRect.h"

namespace engine {

class SceneObject;

class LayoutRect : public Component {
public:
    const Vector2& AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { m_anchorMin = anchor; }
    const Vector2& AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { m_anchorMax = anchor; }
    const Vector2& Pivot() const { return m_pivot; }
    void SetPivot(const Vector2& pivot) { m_pivot = pivot; }
    const Vector2& AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { m_anchoredPosition = position; }
    const Vector2& SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const Vector2& sizeDelta) { m_sizeDelta = sizeDelta; }

    // Lower-left corner relative to the lower-left anchor, and upper-right relative to the
    // upper-right anchor. Setting one keeps the other corner where it is.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);

    // Local rectangle with the pivot at the origin, laid out in the current parent.
    UiRect Rect() const;
    // Axis-aligned bounds in screen pixels (overlay canvases; world-space canvases give
    // bounds in the canvas object's local plane).
    UiRect ScreenRect() const;
    // Screen pixel -> local point (pivot origin, unscaled units). False when the rectangle
    // is degenerate or lies on a world-space canvas, which needs a camera ray.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    // Current placement, computed from the canvas down.
    UiLayoutFrame ComputeFrame() const;

    // Current placement of any object, computed from its outermost canvas (or the screen)
    // down; objects without a LayoutRect take their parent's.
    static UiLayoutFrame FrameOf(const SceneObject& object);
    // Placement of `object` inside `parent`; objects without a LayoutRect take the parent's.
    static UiLayoutFrame ChildFrame(const UiLayoutFrame& parent, const SceneObject& object);
    // Placement of this rectangle inside a parent frame.
    UiLayoutFrame FrameIn(const UiLayoutFrame& parent) const;

private:
    Vector2 m_anchorMin{0.5f};
    Vector2 m_anchorMax{0.5f};
    Vector2 m_pivot{0.5f};
    Vector2 m_anchoredPosition{0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace engine

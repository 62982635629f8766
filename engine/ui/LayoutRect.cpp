/*
 * Finds where an object lies by climbing its parents to an enabled root canvas, or to the screen
 * if there is none, and composing one frame per level on the way back down. Rect, ScreenRect and
 * ScreenPointToLocalPoint all start from that walk. No frame is stored here, so each call sees the
 * current anchors, transforms and screen size, at a cost that grows with the depth of the object.
 */
#include "engine/ui/LayoutRect.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// glm matrices are filled by column: the first two are the rotated and scaled axes, the third the
// translation. A point is therefore scaled, then rotated, then moved.
glm::mat3 Affine(const Vector2& translation, float radians, const Vector2& scale) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(translation, 1.0f);
    return m;
}

const Canvas* RootCanvasOf(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        const auto* canvas = dynamic_cast<const Canvas*>(component.get());
        if (canvas != nullptr && canvas->Enabled() && canvas->IsRootCanvas()) return canvas;
    }
    return nullptr;
}

}  // namespace

UiLayoutFrame LayoutRect::FrameOf(const SceneObject& object) {
    // Tested before the parent, so the climb ends at the first root canvas met, and whatever lies
    // above it has no influence.
    if (const Canvas* canvas = RootCanvasOf(object)) return canvas->RootFrame();
    if (object.Parent() == nullptr) {
        // Not under a canvas: the screen in pixels is the parent.
        UiLayoutFrame screen;
        screen.size = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        screen.pivot = Vector2{0.0f};
        return LayoutRect::ChildFrame(screen, object);
    }
    return LayoutRect::ChildFrame(FrameOf(*object.Parent()), object);
}

Vector2 LayoutRect::OffsetMin() const {
    return m_anchoredPosition - m_sizeDelta * m_pivot;
}

Vector2 LayoutRect::OffsetMax() const {
    return m_anchoredPosition + m_sizeDelta * (Vector2{1.0f} - m_pivot);
}

void LayoutRect::SetOffsetMin(const Vector2& offset) {
    // The opposite corner must be read before m_sizeDelta changes, since it is derived from it.
    // With position 0, size 100 and pivot 0.5 the offsets are -50 and 50; setting the lower one to
    // -30 gives size 80 and position 10, and the upper one is still 50.
    const Vector2 offsetMax = OffsetMax();
    m_sizeDelta = offsetMax - offset;
    m_anchoredPosition = offset + m_sizeDelta * m_pivot;
}

void LayoutRect::SetOffsetMax(const Vector2& offset) {
    const Vector2 offsetMin = OffsetMin();
    m_sizeDelta = offset - offsetMin;
    m_anchoredPosition = offsetMin + m_sizeDelta * m_pivot;
}

UiLayoutFrame LayoutRect::FrameIn(const UiLayoutFrame& parent) const {
    const UiRect parentRect = parent.LocalRect();
    const Vector2 anchorMinPoint = parentRect.Min() + m_anchorMin * parentRect.Size();
    const Vector2 anchorMaxPoint = parentRect.Min() + m_anchorMax * parentRect.Size();
    UiLayoutFrame frame;
    frame.worldSpace = parent.worldSpace;
    frame.pivot = m_pivot;
    // With both anchors equal the span is zero and SizeDelta is the size. With anchors 0 and 1 in
    // a parent 400 wide, a SizeDelta of -20 gives 380.
    frame.size = anchorMaxPoint - anchorMinPoint + m_sizeDelta;
    const Vector2 anchorReference = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * m_pivot;
    const Vector2 pivotPoint = anchorReference + m_anchoredPosition;
    const Transform& transform = Owner().GetTransform();
    const Vector3 scale = transform.LocalScale();
    const float radians = transform.LocalEulerAngles().z * DEG2RAD;
    // The parent's matrix stands on the left, so a local point passes through this rectangle's
    // placement first; swapping the factors would apply the parent's rotation and scale in the
    // wrong order.
    frame.toSurface = parent.toSurface * Affine(pivotPoint, radians, {scale.x, scale.y});
    return frame;
}

UiLayoutFrame LayoutRect::ChildFrame(const UiLayoutFrame& parent, const SceneObject& object) {
    const LayoutRect* rect = object.GetComponent<LayoutRect>();
    return rect != nullptr ? rect->FrameIn(parent) : parent;
}

UiLayoutFrame LayoutRect::ComputeFrame() const {
    return FrameOf(Owner());
}

UiRect LayoutRect::Rect() const {
    return ComputeFrame().LocalRect();
}

UiRect LayoutRect::ScreenRect() const {
    const UiLayoutFrame frame = ComputeFrame();
    const UiRect local = frame.LocalRect();
    const Vector2 corners[4] = {
        frame.ToSurface(local.Min()), frame.ToSurface({local.x + local.width, local.y}),
        frame.ToSurface(local.Max()), frame.ToSurface({local.x, local.y + local.height})};
    // Under rotation any corner can be the outermost one, so all four are compared.
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& corner : corners) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool LayoutRect::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const UiLayoutFrame frame = ComputeFrame();
    if (frame.worldSpace) return false;
    const float det = glm::determinant(frame.toSurface);
    // A zero scale anywhere up the chain makes the matrix singular, and inverting it would divide
    // by zero. On both false returns localPoint is left untouched.
    if (std::abs(det) < EPSILON) return false;
    const glm::vec3 local = glm::inverse(frame.toSurface) * glm::vec3(screenPoint, 1.0f);
    localPoint = {local.x, local.y};
    return true;
}

}  // namespace engine

/*
 * Fits a rectangle to the safe area by converting screen pixels into the parent's units. Triggers
 * only set a flag, and OnLateFrame() does the work, so several changes in one frame cost one
 * recomputation. Enabled instances enter themselves in a shared list, through which a new banner
 * height reaches them.
 */
#include "menus/SafeArea.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceSafeArea.h"

namespace VelmoraTools::Menus {

void SafeArea::AdsHeightChanged(float height) {
    adsHeight = height;
    for (const engine::Ref<SafeArea>& each : safeAreas) {
        if (SafeArea* area = each.Get()) area->updateRectThisFrame = true;
    }
}

void SafeArea::OnEnable() {
    // Removing itself first prevents a double entry; empty references are dropped on the way.
    std::erase_if(safeAreas,
                  [this](const engine::Ref<SafeArea>& each) { return !each || each.Get() == this; });
    safeAreas.emplace_back(this);
    updateRectThisFrame = true;
}

void SafeArea::OnDisable() {
    std::erase_if(safeAreas,
                  [this](const engine::Ref<SafeArea>& each) { return !each || each.Get() == this; });
}

void SafeArea::OnDestroy() {
    destroyed = true;
    OnDisable();
}

void SafeArea::OnLateFrame() {
    if (engine::LayoutRect* rect = OwnRect()) {
        if (rect->Rect().Size() != _lastSize) updateRectThisFrame = true;
    }
    if (!updateRectThisFrame) return;
    // Cleared before the work, so an update requested by a listener is kept for the next frame.
    updateRectThisFrame = false;
    UpdateRect();
    if (!OnSafeAreaChanged.Empty()) OnSafeAreaChanged.Invoke();
}

engine::LayoutRect* SafeArea::OwnRect() {
    if (!layoutRect) layoutRect = GetComponent<engine::LayoutRect>();
    return layoutRect.Get();
}

engine::Vector2 SafeArea::ParentSize() {
    engine::SceneObject* parent = Owner().Parent();
    // The parent's rectangle is cached once found; while there is none, the search is repeated for
    // an existing parent.
    if (!parentLookedUp || (!parentLayoutRect && parent != nullptr)) {
        parentLayoutRect = parent != nullptr ? parent->GetComponent<engine::LayoutRect>() : nullptr;
        parentLookedUp = true;
    }
    if (const engine::LayoutRect* rect = parentLayoutRect.Get()) return rect->Rect().Size();
    // A canvas root without a rectangle of its own spans the canvas.
    if (parent != nullptr) {
        if (const engine::Canvas* canvas = parent->GetComponent<engine::Canvas>()) return canvas->Size();
    }
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void SafeArea::UpdateRect() {
    if (destroyed) return;
    engine::LayoutRect* rect = OwnRect();
    if (rect == nullptr) return;

    engine::Vector4 safe = engine::DeviceSafeArea::Get();  // x, y, width, height in pixels
    if (usingAdsHeight) {
        // Raises the bottom edge and keeps the top: y 100 and height 2200 with a banner of 150
        // become 250 and 2050, still ending at 2300.
        safe.w -= adsHeight;
        safe.y += adsHeight;
    }
    const engine::Vector2 parent = ParentSize();
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // A parent 1080 units wide on a 2160 pixel screen turns a safe x of 100 pixels into 50 units.
    const engine::Vector2 lowerLeft{parent.x * safe.x / screenWidth, parent.y * safe.y / screenHeight};
    const engine::Vector2 size{parent.x * safe.z / screenWidth, parent.y * safe.w / screenHeight};

    rect->SetOffsetMin(lowerLeft);
    // Sized from the lower-left corner just placed, whatever the pivot and the offsets
    // left from an earlier safe area.
    rect->SetOffsetMax(lowerLeft + size - parent);
    // Remembers the result, so this resize is not taken for an outside change at the next check.
    _lastSize = rect->Rect().Size();
}

}  // namespace VelmoraTools::Menus

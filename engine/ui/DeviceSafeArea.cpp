/*
 * Keeps one process-wide rectangle with a flag for whether it applies; Set checks it against the
 * screen size of that moment, while Get measures the screen again on each call and clips the
 * rectangle to it.
 */
#include "engine/ui/DeviceSafeArea.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace engine {

Vector4 DeviceSafeArea::Get() {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (!s_set) return {0.0f, 0.0f, width, height};
    // The screen may have shrunk since the rectangle was set.
    const float x0 = std::clamp(s_rect.x, 0.0f, width);
    const float y0 = std::clamp(s_rect.y, 0.0f, height);
    // The edges are clamped, not the size: x 100 and width 900 on an 800 pixel wide screen run
    // from 100 to 800, so the width returned is 700.
    const float x1 = std::clamp(s_rect.x + s_rect.z, 0.0f, width);
    const float y1 = std::clamp(s_rect.y + s_rect.w, 0.0f, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DeviceSafeArea::Set(const Vector4& rect) {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Written as !(size >= 0) so that a NaN width or height is refused too; zero passes. A refused
    // call leaves the earlier state in force.
    if (!(rect.z >= 0.0f) || !(rect.w >= 0.0f) || rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.z > width ||
        rect.y + rect.w > height) {
        Log::Error("Safe area ({0}, {1}, {2}, {3}) ignored: it must lie inside the {4}x{5} screen", rect.x,
                   rect.y, rect.z, rect.w, Screen::Width(), Screen::Height());
        return;
    }
    s_rect = rect;
    s_set = true;
}

void DeviceSafeArea::Reset() {
    s_set = false;
    s_rect = Vector4{0.0f};
}

}  // namespace engine

#pragma once
// The part of the screen not covered by notches and rounded corners, in pixels from the
// lower-left corner. Desktop and headless runs have no cut-outs, so until a platform or a
// test sets it the safe area is the whole screen and follows its size.
#include "engine/Math.h"

namespace engine {

class DeviceSafeArea {
public:
    // x, y, width, height in pixels, clipped to the current screen.
    static Vector4 Get();
    // Rectangles with a negative size or lying outside the screen are logged and ignored.
    static void Set(const Vector4& rect);
    // Back to following the whole screen.
    static void Reset();
    static bool IsSet() { return s_set; }

private:
    static inline Vector4 s_rect{0.0f};
    static inline bool s_set = false;
};

}  // namespace engine

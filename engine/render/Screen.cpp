/*
 * Checks and stores the one drawing-surface size and density shared by the whole process; a
 * rejected value leaves the previous one standing.
 */
#include "engine/render/Screen.h"

#include "engine/Log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen size {0}x{1} ignored: both sides must be at least one pixel", width, height);
        return;
    }
    s_width = width;
    s_height = height;
}

void Screen::SetDpi(float dpi) {
    // Negated on purpose: NaN fails every comparison, so this form rejects it too.
    if (!(dpi > 0.0f)) {
        Log::Error("Screen DPI {0} ignored: it must be positive", dpi);
        return;
    }
    s_dpi = dpi;
}

void Screen::Reset() {
    s_width = DEFAULT_WIDTH;
    s_height = DEFAULT_HEIGHT;
    s_dpi = DEFAULT_DPI;
}

}  // namespace engine

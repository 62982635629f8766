#pragma once
// The three ways the app runs the game or a demo scene: headless, off-screen
// screenshot, window.
#include <string>

#include "app/AppOptions.h"

namespace freefall {

int RunHeadless(const AppOptions& options);
// Renders options.frames (default 60) fixed frames off-screen and saves the PNG at `path`.
int RunScreenshot(const AppOptions& options, const std::string& path);
int RunWindowed(const AppOptions& options);

}  // namespace freefall

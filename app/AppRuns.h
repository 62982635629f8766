#pragma once
// The three ways the app runs the game or a demo scene: headless, off-screen
// screenshot, window.
#include <string>

#include "app/AppOptions.h"

namespace freefall {

int RunHeadless(const AppOptions& options);
// The bot plays options.levels levels headless and prints the run's table, its summary
// and the world's fingerprint; 2 when an error line was logged or an attempt was capped.
int RunLevels(const AppOptions& options);
// Renders options.frames (default 60) fixed frames off-screen and saves the PNG at `path`.
int RunScreenshot(const AppOptions& options, const std::string& path);
int RunWindowed(const AppOptions& options);

}  // namespace freefall

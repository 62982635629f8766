#include <cstdio>

#include "app/AppOptions.h"
#include "app/DemoRuns.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/platform/Window.h"

int main(int argc, char** argv) {
    freefall::AppOptions options;
    int exitCode = 0;
    if (!freefall::ParseAppOptions(argc, argv, options, exitCode)) return exitCode;
    if (!options.dataDir.empty()) engine::Application::SetDataDirOverride(options.dataDir);
    // Every run leaves its log beside the saves, for bug reports.
    engine::Log::SetLogFile(engine::Application::PersistentDataPath() + "/freefall.log");

    if (options.headless) return freefall::RunHeadless(options);
    if (!options.screenshot.empty()) return freefall::RunScreenshot(options, options.screenshot);
    if (!engine::Window::HasDisplay()) {
        const char* fallback = "freefall-demo.png";
        std::printf(
            "freefall: no display (DISPLAY and WAYLAND_DISPLAY are unset); writing a screenshot to %s "
            "instead\n",
            fallback);
        std::fflush(stdout);
        return freefall::RunScreenshot(options, fallback);
    }
    return freefall::RunWindowed(options);
}

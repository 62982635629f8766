#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace freefall {

bool ParseAppOptions(int argc, char** argv, AppOptions& options, int& exitCode) {
    CLI::App cli{"Freefall: a skydiving shooter"};
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(1, 16384));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(1, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the desktop");
    cli.add_flag("--headless", options.headless, "No window and no GPU: step the world with a fixed dt");
    cli.add_option("--frames", options.frames, "Frames to run (0: until quit; screenshots default to 60)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", options.dataDir, "Folder for saves and settings");
    cli.add_option("--screenshot", options.screenshot,
                   "Render off-screen and save the last frame as this PNG");
    cli.add_option("--target-fps", options.targetFrameRate, "Frame rate cap of the window (-1: vsync)")
        ->check(CLI::Range(-1, 1000));
    cli.add_flag("!--no-vsync", options.vsync, "Do not wait for the display's refresh");
    cli.add_flag("--overlay", options.overlay, "Start with the developer overlay (F1) shown");
    cli.get_formatter()->column_width(34);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = cli.exit(error);
        return false;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "freefall: --headless has no GPU, so it cannot take a --screenshot\n");
        exitCode = 2;
        return false;
    }
    return true;
}

}  // namespace freefall

#pragma once
// Command line of the freefall executable.
#include <cstdint>
#include <string>

namespace freefall {

struct AppOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool headless = false;
    int frames = 0;  // 0: run until quit (screenshots default to 60)
    uint32_t seed = 0;
    std::string dataDir;
    std::string screenshot;
    int targetFrameRate = -1;  // -1: vsync decides
    bool vsync = true;
    bool overlay = false;  // start with the developer overlay shown
};

// Parses argv; returns false with `exitCode` set when the program should stop (help, bad flags).
bool ParseAppOptions(int argc, char** argv, AppOptions& options, int& exitCode);

}  // namespace freefall

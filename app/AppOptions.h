#pragma once
// Command line of the freefall executable.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace freefall {

// The scenes --demo shows instead of the game.
inline constexpr std::string_view DEMO_ENGINE = "engine";
inline constexpr std::string_view DEMO_CHARACTERS = "characters";
std::span<const std::string_view> DemoNames();

struct AppOptions {
    std::string demo;       // empty: the game; else one of DemoNames()
    int level = 0;          // 1-based level to start at; 0 plays the saved progress
    int phase = -1;         // 0-based phase of that level to start at; -1 waits at the start screen
    bool bot = false;       // the autoplay bot plays the game through injected touches
    float botSkill = 1.0f;  // 0 (slow and inaccurate) to 1
    // Headless bot runs over several levels: 0 is the plain run; else the levels to play
    // from `level` (1 when unset), each with up to `attempts` tries.
    int levels = 0;
    int attempts = 3;
    double attemptCapSeconds = 600.0;  // game seconds an attempt may last before it counts as stuck
    std::string recordInput;           // a levels run writes its input and its end here
    std::string replayInput;           // plays this recording back instead of the bot
    // The run's flags given beside --replay-input: the recording must have been made with
    // the same values (seed, level, levels, attempts, botSkill above).
    struct ReplayChecks {
        bool seed = false, level = false, levels = false, attempts = false, skill = false;
    } replayChecks;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool headless = false;
    int frames = 0;  // 0: run until quit (screenshots default to 60)
    uint32_t seed = 0;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    int targetFrameRate = -1;  // -1: vsync decides
    // Given on the command line: it wins over the rate the game asks for.
    bool targetFrameRateChosen = false;
    bool vsync = true;
    bool overlay = false;    // start with the developer overlay shown
    bool inspector = false;  // start with the inspector panel shown (developer builds)
    bool verbose = false;    // also lets the sound and video libraries speak on the console
    engine::LogLevel consoleLevel = engine::LogLevel::Info;

    bool IsDemo() const { return !demo.empty(); }
    bool IsLevelsRun() const { return levels > 0 || IsReplay(); }
    bool IsReplay() const { return !replayInput.empty(); }
};

// What parsing decided: run with `options` (exitCode < 0), or stop with `exitCode`
// after printing `output` (help, version) to stdout and `error` to stderr.
struct ParsedCommandLine {
    AppOptions options;
    int exitCode = -1;
    std::string output;
    std::string error;

    bool ShouldRun() const { return exitCode < 0; }
};

// Usage errors stop with exit code 2 and a line saying what is wrong.
ParsedCommandLine ParseAppOptions(int argc, const char* const* argv);

}  // namespace freefall

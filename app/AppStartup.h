#pragma once
// What every run does before its first frame, kept out of main() so tests can run it.
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class World;
}

namespace freefall {

// Why `folder` cannot hold the game's data (it is a file, cannot be created, cannot be
// written), or nullopt when it is usable. Creates the folder when it is missing.
std::optional<std::string> DataFolderProblem(const std::string& folder);

// Ignores SIGXFSZ (a write past the file-size limit then fails with EFBIG like any other
// write error), applies the console level and the content folder, checks the data
// folder, opens the log there with this run's header and clears stale temporaries.
// Returns 0 to go on, else the exit code after printing why to stderr.
int PrepareProcess(const AppOptions& options, int argc, const char* const* argv);

// Registers the framework's start-up classes and runs their pass on `world`. Runs
// before the first scene is built.
void RunStartupPass(engine::World& world);

// Wall-clock seconds since PrepareProcess began (the start-up time report uses it).
double SecondsSinceStart();

// The whole program: parse, prepare, run the chosen mode. Returns the exit code.
int RunApp(int argc, const char* const* argv);

}  // namespace freefall

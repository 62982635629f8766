/*
 * Carries a run from the command line to its mode. RunApp parses the options, has PrepareProcess
 * set up the overrides, the log and the data folder, then hands over to one of the run functions,
 * whose return value becomes the exit code. PrepareProcess must come before the run, since it
 * settles where the log goes and restarts the clock that SecondsSinceStart reads. RunStartupPass
 * is called later, by AppWorld::Prepare, once the new world has its systems.
 */
#include "app/AppStartup.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "ads/AnalyticsTime.h"
#include "ads/SDKSetup.h"
#include "app/AppRuns.h"
#include "app/TemporaryDataFolder.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/platform/Window.h"
#include "foundation/AppVersion.h"
#include "foundation/BuildSetting.h"
#include "foundation/Device.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/StateMachineUpdater.h"

namespace freefall {
namespace {

using Clock = std::chrono::steady_clock;
// Set at load, so SecondsSinceStart has a valid origin even when PrepareProcess has not run yet;
// PrepareProcess then moves it.
Clock::time_point s_started = Clock::now();

// Joins the arguments with spaces and quotes those that are empty or hold a space, tab, quote or
// backslash, so that their bounds stay visible in the log: the two arguments --data-dir and my
// saves give --data-dir 'my saves'.
std::string QuotedCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        // A null entry is treated as an empty argument, since a std::string cannot be built from
        // null.
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        if (!line.empty()) line += ' ';
        const bool plain = !argument.empty() && argument.find_first_of(" \t\"'\\") == std::string::npos;
        line += plain ? argument : fmt::format("'{}'", argument);
    }
    return line;
}

// The stderr copy depends on options.verbose, so a normal run keeps the header out of its console.
void WriteHeader(const AppOptions& options, const std::string& line) {
    engine::Log::WriteToFile(line);
    if (options.verbose) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::optional<std::string> DataFolderProblem(const std::string& folder) {
    std::error_code error;
    // The error_code overloads return false instead of throwing. A path that cannot be queried
    // therefore falls through to the creation below, whose own error is the one reported.
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return std::string("it is a file, not a folder");
    if (!std::filesystem::is_directory(folder, error)) {
        // On success this clears `error`, so whatever the queries above left in it does not count
        // as a failure.
        std::filesystem::create_directories(folder, error);
        if (error) return "it cannot be created: " + error.message();
    }
    // Permissions alone do not tell (a read-only mount, root): try a real file.
    std::string probe = (std::filesystem::path(folder) / ".freefall-probe-XXXXXX").string();
    // mkstemp replaces the XXXXXX in place, so it needs the writable buffer, and afterwards
    // `probe` names the very file to unlink.
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return std::string("it cannot be written: ") + std::strerror(errno);
    ::close(descriptor);
    ::unlink(probe.c_str());
    return std::nullopt;
}

int PrepareProcess(const AppOptions& options, int argc, const char* const* argv) {
    s_started = Clock::now();
    std::signal(SIGXFSZ, SIG_IGN);
    engine::Log::SetConsoleLevel(options.consoleLevel);
    engine::OpenAlAudioBackend::SetQuietProbe(!options.verbose);
    if (!options.contentDir.empty()) engine::Application::SetContentDirOverride(options.contentDir);
    if (!options.dataDir.empty()) engine::Application::SetDataDirOverride(options.dataDir);

    // Must follow SetDataDirOverride, or a folder given in options.dataDir would not be taken into
    // account.
    const std::string dataFolder = engine::Application::ResolveDataPath();
    if (const auto problem = DataFolderProblem(dataFolder)) {
        // A folder named on the command line is a usage error; a default one a failed run.
        const bool named = !options.dataDir.empty();
        std::fprintf(stderr, "freefall: cannot use the data folder '%s': %s%s\n", dataFolder.c_str(),
                     problem->c_str(),
                     named ? "" : " (set FREEFALL_DATA_DIR or --data-dir to choose another)");
        return named ? 2 : 1;
    }

    // Every run leaves its log beside the saves, for bug reports.
    engine::Log::SetLogFile((std::filesystem::path(dataFolder) / "freefall.log").string());
    // The format prints the tm fields as they stand, so the conversion with gmtime_r is what makes
    // the UTC label true.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    WriteHeader(options, fmt::format("==== Freefall {} started {:%Y-%m-%d %H:%M:%S} UTC, pid {}",
                                     engine::Application::Version(), utc, ::getpid()));
    WriteHeader(options, "Command line: " + QuotedCommandLine(argc, argv));
    WriteHeader(options,
                fmt::format("Data folder: {}; content: {}", dataFolder, engine::Application::ContentRoot()));

    // Comes after the folder has been checked and the log opened, so that the count lands in this
    // run's log.
    const int removed = engine::FileSystem::RemoveStaleTemporaries(dataFolder);
    if (removed > 0)
        engine::Log::Info("Removed {0} unfinished temporary file(s) left by an earlier run", removed);
    return 0;
}

void RunStartupPass(engine::World& world) {
    using VelmoraTools::Core::DesignPatterns::SingletonRegistry;
    // The registrations precede RunStartup so that its pass finds these classes.
    SingletonRegistry::RegisterAutoInitialize<VelmoraTools::AppVersion>();
    SingletonRegistry::RegisterAutoInitialize<VelmoraTools::Device>();
    SingletonRegistry::RegisterAutoInitialize<VelmoraTools::StateMachineUpdater>();
    SingletonRegistry::RegisterAutoInitialize<VelmoraTools::DulmoManager::AnalyticsTime>();
    SingletonRegistry::RegisterAsset<VelmoraTools::BuildSetting>();
    SingletonRegistry::RunStartup(world);
    // The publisher SDK: ad manager and analytics, started with the player's consent.
    DulmoSDK::SDKSetup::SetupSDK(world);
}

double SecondsSinceStart() {
    return std::chrono::duration<double>(Clock::now() - s_started).count();
}

int RunApp(int argc, const char* const* argv) {
    const ParsedCommandLine parsed = ParseAppOptions(argc, argv);
    // Both texts are printed before ShouldRun is asked, so a command line that ends the program
    // here still shows its message.
    if (!parsed.output.empty()) std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fputs(parsed.error.c_str(), stderr);
    if (!parsed.ShouldRun()) return parsed.exitCode;
    AppOptions options = parsed.options;
    if (options.IsLevelsRun() && options.dataDir.empty()) {
        // A fresh save for every levels run unless the player names a folder.
        TemporaryDataFolder folder;
        if (folder.Path().empty()) {
            std::fprintf(stderr, "freefall: %s\n", folder.Problem().c_str());
            return 1;
        }
        // `folder` lives until this block ends and so outlasts RunLevels. That is why this branch
        // prepares and returns by itself instead of falling through to the shared path.
        options.dataDir = folder.Path();
        if (const int code = PrepareProcess(options, argc, argv); code != 0) return code;
        return RunLevels(options);
    }
    if (const int code = PrepareProcess(options, argc, argv); code != 0) return code;

    // A levels run gets here only with options.dataDir set; the block above took the others.
    if (options.IsLevelsRun()) return RunLevels(options);
    // The order decides between combined options: headless wins over a screenshot path, and the
    // display matters only when neither was asked for.
    if (options.headless) return RunHeadless(options);
    if (!options.screenshot.empty()) return RunScreenshot(options, options.screenshot);
    if (!engine::Window::HasDisplay()) {
        const char* fallback = options.IsDemo() ? "freefall-demo.png" : "freefall.png";
        std::printf(
            "freefall: no display (DISPLAY and WAYLAND_DISPLAY are unset); writing a screenshot to %s "
            "instead\n",
            fallback);
        // Flushed now so that the notice appears before the rendering starts, even when stdout is
        // a pipe and buffered.
        std::fflush(stdout);
        return RunScreenshot(options, fallback);
    }
    return RunWindowed(options);
}

}  // namespace freefall

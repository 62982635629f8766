// Whole levels played by the autoplay bot (skill 1) on the game's real scenes, headless at
// the fixed 1/60 s step, from a fresh data folder (as a first play: the one-time tutorials
// come up and the bot taps them away): the boot scene, the level's load, its start
// screen's tap, every phase, up to the victory or defeat screen. The argument is the
// 1-based level.
//
// Timed: the frames from the first step to the frame the attempt ends (the level scene is
// built inside them); the world's creation and the start-up pass are not. Figures:
// game_s_per_s, the game seconds simulated per wall second (frames x 1/60 s over the wall
// time); game_s_per_cpu_s, the same over this thread's processor time (steadier on a busy
// machine); frame_us_mean and frame_us_p99 over every frame of the run; the share of the
// last run's frames that allocated on the heap and the 90th percentile of its allocations
// per frame; game_s, the attempt's length; won; and the world's fingerprint at the
// attempt's end in the label, which must not move when the simulation is only made cheaper.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "AllocationCounter.h"
#include "ads/Analytics.h"
#include "ads/AnalyticsFanOut.h"
#include "ads/AnalyticsManager.h"
#include "ads/AnalyticsTime.h"
#include "ads/SDKConfiguration.h"
#include "app/GameWorld.h"
#include "content/audio/GameSounds.h"
#include "devtools/bot/AutoplayBot.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/WorldStateHash.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderSettings.h"
#include "game/LevelInfo.h"
#include "input/TouchInputHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t SEED = 1;
constexpr double FRAME = 1.0 / 60.0;
// A level that has not ended after this much game time never will.
constexpr int MAX_FRAMES = 600 * 60;

// A temporary data folder as the application's, with the shared settings stores reopened
// in it; removed again afterwards.
class FreshDataFolder {
public:
    FreshDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
        m_previous = engine::Application::DataDirOverride();
        // The encrypted settings' key stays out of the desktop keyring of whoever runs this.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ResetStores();
        engine::Application::SetDataDirOverride(m_path);
    }
    ~FreshDataFolder() {
        ResetStores();
        engine::Application::SetDataDirOverride(m_previous);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;

    bool Made() const { return !m_path.empty(); }

private:
    static void ResetStores() {
        engine::SettingsStore::ResetShared();
        engine::EncryptedSettingsStore::ResetShared();
    }

    std::string m_path;
    std::string m_previous;
};

// What a fresh process starts with: the SDK's and the analytics' class-wide records
// cleared and every platform service a new desktop one (the analytics file's path
// among them, which would still point into the previous run's data folder).
void ForgetEarlierRuns() {
    DulmoSDK::Analytics::AnalyticsManager::ClearLevels();
    DulmoSDK::Analytics::AnalyticsFanOut::Shared().Reset();
    DulmoSDK::SDKConfiguration::Reset();
    VelmoraTools::DulmoManager::Analytics::Clear();
    VelmoraTools::DulmoManager::AnalyticsTime::SetClock({});
    engine::Services::Reset();
}

// This thread's processor time: on a busy machine it shows the work apart from the waits.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct LevelRun {
    bool ended = false;
    bool won = false;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::vector<double> frameSeconds;
    std::vector<double> frameAllocations;
    uint64_t fingerprint = 0;
};

LevelRun PlayLevel(int level) {
    LevelRun run;
    ForgetEarlierRuns();
    FreshDataFolder data;
    if (!data.Made()) return run;
    engine::RenderSettings::Reset();
    const int previousFrameRate = engine::Application::TargetFrameRate();
    {
        freefall::GameWorld game = freefall::GameWorld::Create(SEED, true, false, {.level = level});
        game.AddBot(1.0f, SEED);
        const freefall::AutoplayBot* bot = game.world->FindObjectOfType<freefall::AutoplayBot>();
        if (bot == nullptr) return run;
        run.frameSeconds.reserve(MAX_FRAMES);
        run.frameAllocations.reserve(MAX_FRAMES);
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        for (int frame = 0; frame < MAX_FRAMES && bot->Attempts().empty(); ++frame) {
            const uint64_t allocations = bench::AllocationCounter::Count();
            game.world->StepFixed(1);
            const Clock::time_point now = Clock::now();
            run.frameAllocations.push_back(
                static_cast<double>(bench::AllocationCounter::Count() - allocations));
            run.frameSeconds.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        run.wallSeconds = std::chrono::duration<double>(last - start).count();
        run.cpuSeconds = ThreadCpuSeconds() - cpuStart;
        run.ended = !bot->Attempts().empty();
        if (run.ended) {
            run.won = bot->Attempts().front().won;
            run.gameSeconds = bot->Attempts().front().gameSeconds;
        }
        run.fingerprint = engine::WorldStateHash(*game.world);
    }
    // The touch manager outlives worlds: leave none behind built from this one's settings.
    VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
    engine::Application::SetTargetFrameRate(previousFrameRate);
    engine::RenderSettings::Reset();
    return run;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void BM_LevelSpeed(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The synthesised sounds are made once a process and shared by every world after: a
    // run of many levels pays for them once, so no level's figure carries them.
    freefall::GameSounds::Shared().GenerateAll();
    double simulated = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    std::vector<double> frames;
    LevelRun last;
    for (auto _ : state) {
        last = PlayLevel(level);
        if (!last.ended) {
            state.SkipWithError(
                fmt::format("level {} did not end within {} frames", level, MAX_FRAMES).c_str());
            return;
        }
        state.SetIterationTime(last.wallSeconds);
        simulated += static_cast<double>(last.frameSeconds.size()) * FRAME;
        wall += last.wallSeconds;
        cpu += last.cpuSeconds;
        frames.insert(frames.end(), last.frameSeconds.begin(), last.frameSeconds.end());
    }
    double total = 0.0;
    for (double seconds : frames) total += seconds;
    state.counters["game_s_per_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["game_s_per_cpu_s"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["frame_us_mean"] = frames.empty() ? 0.0 : 1e6 * total / static_cast<double>(frames.size());
    state.counters["frame_us_p99"] = 1e6 * Percentile(frames, 0.99);
    // Loading frames allocate; a steady frame should not.
    double allocating = 0.0;
    for (double count : last.frameAllocations) allocating += count > 0.0 ? 1.0 : 0.0;
    state.counters["allocating_frames_pct"] =
        last.frameAllocations.empty()
            ? 0.0
            : 100.0 * allocating / static_cast<double>(last.frameAllocations.size());
    state.counters["allocs_per_frame_p90"] = Percentile(last.frameAllocations, 0.9);
    state.counters["game_s"] = last.gameSeconds;
    state.counters["won"] = last.won ? 1.0 : 0.0;
    state.SetLabel(fmt::format("fingerprint {:016x}", last.fingerprint));
}

}  // namespace

// Two early levels and the last one.
BENCHMARK(BM_LevelSpeed)->Arg(1)->Arg(3)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// The audio controller's busiest frames: a music cross-fade, an ambient volume ramp and
// looping effects all running at once. Median time and heap allocations per frame once
// the changes are under way; the settings store lives in a fresh temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "audio/AudioController.h"
#include "audio/AudioSfx.h"
#include "audio/AudioTrack.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

using namespace engine;

namespace {

// Points the application's data folder at a new temporary one for as long as the object lives,
// then puts the override back to empty and deletes the folder.
class ScratchDataDir {
public:
    ScratchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-bench-XXXXXX").string();
        // On failure m_path stays empty, and that empty path is what the override receives.
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        Application::SetDataDirOverride(m_path);
        // The shared stores are reset after the override changes, so one opened earlier is not
        // carried into the benchmark.
        SettingsStore::ResetShared();
        EncryptedSettingsStore::ResetShared();
    }
    ~ScratchDataDir() {
        // The stores are reset before the folder they may have files in is removed.
        SettingsStore::ResetShared();
        EncryptedSettingsStore::ResetShared();
        Application::SetDataDirOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

void AddTrack(World& world, SceneObject& parent, const char* name, freefall::TrackType type) {
    SceneObject& object = world.CreateObject(name, &parent);
    // Kept inactive until the source and the track type are set, so the track does not go live
    // half configured.
    object.SetActive(false);
    object.AddComponent<AudioSource>().SetPlayOnAwake(false);
    object.AddComponent<freefall::AudioTrack>()._trackType = type;
    object.SetActive(true);
}

// Builds a controller with two music tracks and one ambient track, starts every kind of change,
// then measures single steps while they are all in progress.
void AudioControllerBusyFrame(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it and the folder outlasts the
    // controller.
    ScratchDataDir data;
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    SceneObject& root = world.CreateObject("Audio");
    // The whole audio tree stays inactive until the controller has its templates and fade length.
    root.SetActive(false);
    AddTrack(world, root, "Music0", freefall::TrackType::Music);
    AddTrack(world, root, "Music1", freefall::TrackType::Music);
    AddTrack(world, root, "Ambient0", freefall::TrackType::Ambient);
    SceneObject& effect = world.CreateTemplate("Sfx");
    effect.AddComponent<AudioSource>().SetPlayOnAwake(false);
    effect.AddComponent<freefall::AudioSfx>();
    auto& audio = root.AddComponent<freefall::AudioController>();
    audio._sfx2DTemplate = &effect;
    audio._sfx3DTemplate = &effect;
    audio._musicFadeDuration = 1.0e6f;  // long enough never to end inside the benchmark
    root.SetActive(true);

    const auto first = AudioClip::Sine("first", 220.0f, 4.0, 0.5f, 8000);
    const auto second = AudioClip::Sine("second", 330.0f, 4.0, 0.5f, 8000);
    const auto wind = AudioClip::Noise("wind", 2.0, 7, 0.3f, 8000);
    // Starts without a transition, so the later cross-fade has music already playing to fade from.
    audio.PlayMusic(first, freefall::Transition::None);
    audio.PlayAmbient(wind, freefall::Transition::None);
    for (int i = 0; i < 8; ++i) audio.Play2DSound(wind, 0.5f, true);
    audio.PlayMusic(second, freefall::Transition::CrossFade);
    // Uses the same huge duration as the music fade, so the ramp is also still running in every
    // measured step.
    audio.SetVolume(0.2f, freefall::TrackType::Ambient, 1.0e6f);
    // These steps let the newly started changes get under way before counting begins.
    world.StepFixed(3);

    uint64_t allocations = 0;
    for (auto _ : state) {
        // Reading the counter right around the step leaves out allocations made by the benchmark
        // loop itself.
        const uint64_t before = bench::AllocationCounter::Count();
        world.StepFixed(1);
        allocations += bench::AllocationCounter::Count() - before;
    }
    // An average over the iterations: 12 allocations in 4 steps report 3.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

}  // namespace

// Runs the case five times and prints only the aggregates, the median among them.
BENCHMARK(AudioControllerBusyFrame)
    ->Name("AudioController/BusyFrame")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

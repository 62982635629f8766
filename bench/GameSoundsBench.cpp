// Start-up cost of the synthesised audio: every sound and both music loops made from
// scratch, one after another and spread over threads as the game does it. Goal: well
// under 200 ms for the whole set in a release build.
#include <benchmark/benchmark.h>

#include "content/audio/GameSounds.h"

using freefall::GameSounds;

static void BM_GameSoundsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : GameSounds::Names()) benchmark::DoNotOptimize(GameSounds::Make(name));
    }
}
BENCHMARK(BM_GameSoundsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_GameSoundsGenerateAll(benchmark::State& state) {
    for (auto _ : state) {
        GameSounds sounds;
        sounds.GenerateAll();
        benchmark::DoNotOptimize(sounds.Get(GameSounds::GAME_MUSIC));
    }
}
BENCHMARK(BM_GameSoundsGenerateAll)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_GameSoundsEach(benchmark::State& state) {
    const std::string_view name = GameSounds::Names()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(name));
    for (auto _ : state) benchmark::DoNotOptimize(GameSounds::Make(name));
}
BENCHMARK(BM_GameSoundsEach)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

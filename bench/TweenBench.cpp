// Tween costs: a frame of many running tweens, and a churn of short tweens that end
// and are replaced every frame. The goal for both is no heap allocation in the
// frame itself once the pool is warm (making a tween may allocate its callable).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

static void BM_TweenFrame(benchmark::State& state) {
    World world;
    SceneObject& owner = world.CreateObject("tweened");
    const int count = static_cast<int>(state.range(0));
    std::vector<float> fields(static_cast<size_t>(count), 0.0f);
    float angle = 0.0f;
    for (int i = 0; i < count; ++i) {
        // A mix of the three targets: fields, setters and group fades.
        if (i % 4 == 0) {
            Tweens::Float(world, owner, 0.0f, 360.0f, 1.0f, [&angle](float v) {
                angle = v;
            }).SetLoops(-1, LoopType::Incremental);
        } else if (i % 4 == 1) {
            auto& group = world.CreateObject("group", &owner).AddComponent<WidgetGroup>();
            Tweens::Fade(group, 0.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        } else {
            Tweens::Float(world, owner, &fields[static_cast<size_t>(i)], 0.0f, 1.0f, 0.75f)
                .SetLoops(-1, LoopType::Restart)
                .SetEase(Ease::OutCubic);
        }
    }
    world.StepFixed(2);
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    benchmark::DoNotOptimize(angle);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(2000);

// Every frame 50 delayed calls fire and 50 new ones take their slots: the pool stays put.
static void BM_TweenChurn(benchmark::State& state) {
    World world;
    SceneObject& owner = world.CreateObject("caller");
    constexpr int PER_FRAME = 50;
    int fired = 0;
    for (int i = 0; i < PER_FRAME; ++i) Tweens::DelayedCall(world, owner, 0.0f, [&fired] { ++fired; });
    world.StepFixed(2);
    uint64_t frameAllocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < PER_FRAME; ++i) Tweens::DelayedCall(world, owner, 0.0f, [&fired] { ++fired; });
        const uint64_t before = bench::AllocationCounter::Count();
        world.StepFixed(1);
        frameAllocations += bench::AllocationCounter::Count() - before;
    }
    benchmark::DoNotOptimize(fired);
    state.counters["pool_slots"] = static_cast<double>(TweenSystem::Of(world).Capacity());
    state.counters["allocs_per_frame"] =
        static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenChurn);

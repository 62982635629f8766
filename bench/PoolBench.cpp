// Pool: handing out and taking back a copy of a prewarmed template, by name and by
// template. The goal is no heap allocation per pair once the pool is warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "foundation/Pool.h"

using namespace engine;

namespace {

class Health : public Component {
public:
    float value = 100.0f;

protected:
    void OnEnable() override { value = 100.0f; }
};

class Spin : public Component {
protected:
    void OnUpdate() override { GetTransform().Rotate({0.0f, 1.0f, 0.0f}); }
};

// Frames are stepped now and then (outside the timing) so the world's per-frame
// bookkeeping is compacted as it is in the game.
constexpr int PAIRS_PER_FRAME = 256;

// `state.range(0)` copies stay handed out throughout (a level's live projectiles and
// enemies), so a return has to find its copy among them.
template <bool ByName>
void PoolCreateRemove(benchmark::State& state) {
    const int heldOut = static_cast<int>(state.range(0));
    World world(WorldOptions{.seed = 1});
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    SceneObject& enemy = world.CreateTemplate("Enemy");
    enemy.AddComponent<Health>();
    world.CreateObject("Body", &enemy).AddComponent<Spin>();
    pool.PrewarmPool(enemy, 16 + heldOut);
    world.StepFixed(2);
    // Warm-up: every copy once through, so first-activation costs are not counted.
    for (int i = 0; i < 64 + heldOut; ++i) {
        SceneObject* copy = pool.Create(enemy);
        pool.Remove(*copy, enemy);
    }
    for (int i = 0; i < heldOut; ++i) pool.Create(enemy);
    world.StepFixed(1);

    // Allocations are counted over the whole loop less the paused frame steps, so the
    // counter itself stays out of the timed pairs.
    uint64_t stepAllocations = 0;
    int pairs = 0;
    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        SceneObject* copy = pool.Create(enemy);
        if constexpr (ByName) {
            pool.Remove(*copy);
        } else {
            pool.Remove(*copy, enemy);
        }
        benchmark::DoNotOptimize(copy);
        if (++pairs == PAIRS_PER_FRAME) {
            pairs = 0;
            state.PauseTiming();
            const uint64_t stepStart = bench::AllocationCounter::Count();
            world.StepFixed(1);
            stepAllocations += bench::AllocationCounter::Count() - stepStart;
            state.ResumeTiming();
        }
    }
    const uint64_t allocations = bench::AllocationCounter::Count() - before - stepAllocations;
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(PoolCreateRemove<true>)
    ->Name("Pool/CreateRemoveByName")
    ->Arg(0)
    ->Arg(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(PoolCreateRemove<false>)
    ->Name("Pool/CreateRemoveByTemplate")
    ->Arg(0)
    ->Arg(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

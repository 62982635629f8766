// ObjectPooler: handing out and taking back an instance of a warm pool. Median time and
// heap allocations per pair; the goal is none once the pool is warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "foundation/ObjectPooler.h"

using namespace engine;
using VelmoraTools::ObjectPooler;

namespace {

class Shell : public Component {
public:
    float speed = 10.0f;

protected:
    void OnEnable() override { speed = 10.0f; }
};

class Spin : public Component {
protected:
    void OnUpdate() override { GetTransform().Rotate({0.0f, 1.0f, 0.0f}); }
};

// Frames are stepped now and then (outside the timing) as they are in the game.
constexpr int PAIRS_PER_FRAME = 256;

void ObjectPoolerInstantiateDestroy(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    SceneObject& prefab = world.CreateTemplate("Shell");
    Shell& shell = prefab.AddComponent<Shell>();
    world.CreateObject("Body", &prefab).AddComponent<Spin>();
    SceneObject& level = world.CreateObject("Level");
    ObjectPooler::SetPoolSize(prefab, 16);
    world.StepFixed(2);
    for (int i = 0; i < 64; ++i)
        ObjectPooler::Destroy(ObjectPooler::Instantiate(shell, Vec3::Zero, IDENTITY_ROTATION, &level));
    world.StepFixed(1);

    uint64_t allocations = 0;
    int pairs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCounter::Count();
        Shell* copy = ObjectPooler::Instantiate(shell, Vector3(1.0f, 2.0f, 3.0f), IDENTITY_ROTATION, &level);
        ObjectPooler::Destroy(copy);
        allocations += bench::AllocationCounter::Count() - before;
        benchmark::DoNotOptimize(copy);
        if (++pairs == PAIRS_PER_FRAME) {
            pairs = 0;
            state.PauseTiming();
            world.StepFixed(1);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    world.Destroy(ObjectPooler::Instance()->Owner());
    world.StepFixed(1);
}

}  // namespace

BENCHMARK(ObjectPoolerInstantiateDestroy)
    ->Name("ObjectPooler/InstantiateDestroy")
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A pooled enemy's death and reuse: going limp with the hit's push, then handed back
// and out again with its ragdoll reset. Median time and heap allocations per death;
// the physics world rebuilds a body whenever it turns kinematic or dynamic.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "foundation/Pool.h"
#include "world/RagdollControl.h"

using namespace engine;

namespace {

void RagdollControlDeathAndReuse(benchmark::State& state) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    SceneObject& enemyTemplate = world.CreateTemplate("Enemy");
    HumanoidSkeleton::Build(world, enemyTemplate);
    const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table();
    RagdollBuilder::Build(enemyTemplate, table);
    enemyTemplate.AddComponent<freefall::RagdollControl>();
    SceneObject* enemy = pool.Create(enemyTemplate);
    world.StepFixed(2);

    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCounter::Count();
        auto& control = *enemy->GetComponent<freefall::RagdollControl>();
        control.ActivateRagdoll();
        control.AddForce(1.0f, Vector3{0.0f, 1.0f, 0.2f});
        world.StepFixed(1);
        pool.Remove(*enemy);
        enemy = pool.Create(enemyTemplate);
        world.StepFixed(1);
        allocations += bench::AllocationCounter::Count() - before;
    }
    state.counters["allocs_per_death"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(RagdollControlDeathAndReuse)
    ->Name("RagdollControl/DeathAndReuse")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

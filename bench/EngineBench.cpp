// Engine core costs: resuming a task, copying a template, a frame of many components.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    Task Ticking() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    // Each frame awaits a nested task, so each frame makes and frees a coroutine frame.
    Task TickingNested() {
        for (;;) co_await Tick();
    }
    Task Tick() {
        ++ticks;
        co_await NextFrame();
    }

protected:
    void OnUpdate() override { ++ticks; }
};

class Spinner : public Component {
public:
    Ref<SceneObject> target;
    float speed = 1.0f;

protected:
    void OnUpdate() override { GetTransform().Rotate({0.0f, speed, 0.0f}); }
};

}  // namespace

static void BM_TaskResume(benchmark::State& state) {
    World world;
    SceneObject& object = world.CreateObject("tasks");
    auto& ticker = object.AddComponent<Ticker>();
    ticker.SetEnabled(false);  // measure the task, not the update hook
    const int taskCount = static_cast<int>(state.range(0));
    for (int i = 0; i < taskCount; ++i) ticker.StartTask(ticker.Ticking());
    world.StepFixed(2);  // let every list reach its working size
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    state.SetItemsProcessed(state.iterations() * taskCount);
    state.counters["resumes_per_frame"] = taskCount;
    // The goal is none: resuming and re-arming a task never touches the heap.
    state.counters["allocs_per_resume"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * taskCount);
}
BENCHMARK(BM_TaskResume)->Arg(1)->Arg(1000);

static void BM_NestedTaskWait(benchmark::State& state) {
    World world;
    SceneObject& object = world.CreateObject("tasks");
    auto& ticker = object.AddComponent<Ticker>();
    ticker.SetEnabled(false);
    const int taskCount = static_cast<int>(state.range(0));
    for (int i = 0; i < taskCount; ++i) ticker.StartTask(ticker.TickingNested());
    world.StepFixed(2);
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    state.SetItemsProcessed(state.iterations() * taskCount);
    // The goal is none: a steady-state frame of tasks reuses the frames it frees.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NestedTaskWait)->Arg(1000);

static void BM_InstantiateTemplate20(benchmark::State& state) {
    World world;
    SceneObject& tmpl = world.CreateTemplate("enemy");
    SceneObject* parent = &tmpl;
    for (int i = 1; i < 20; ++i) {
        SceneObject& child = world.CreateObject("part" + std::to_string(i), i % 4 == 0 ? &tmpl : parent);
        child.AddComponent<Spinner>().target = tmpl;
        parent = &child;
    }
    tmpl.AddComponent<Spinner>();
    for (auto _ : state) {
        SceneObject* copy = world.Instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        world.StepFixed(1);
    }
}
BENCHMARK(BM_InstantiateTemplate20);

static void BM_Frame10000Components(benchmark::State& state) {
    World world;
    for (int i = 0; i < 100; ++i) {
        SceneObject& group = world.CreateObject("group" + std::to_string(i));
        for (int j = 0; j < 100; ++j) world.CreateObject("item", &group).AddComponent<Spinner>();
    }
    world.StepFixed(1);
    for (auto _ : state) world.StepFixed(1);
    state.counters["components"] = static_cast<double>(world.LiveComponentCount());
}
BENCHMARK(BM_Frame10000Components);

namespace {
// Holds data and overrides no hook, like most components of a real scene.
class Marker : public Component {
public:
    int value = 0;
};
}  // namespace

// 10,000 components of which one in ten updates: the others should cost the frame nothing.
static void BM_Frame10000ComponentsOneInTenUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 100; ++i) {
        SceneObject& group = world.CreateObject("group" + std::to_string(i));
        for (int j = 0; j < 100; ++j) {
            SceneObject& item = world.CreateObject("item", &group);
            if (j % 10 == 0) {
                item.AddComponent<Spinner>();
            } else {
                item.AddComponent<Marker>();
            }
        }
    }
    world.StepFixed(1);
    for (auto _ : state) world.StepFixed(1);
    state.counters["components"] = static_cast<double>(world.LiveComponentCount());
}
BENCHMARK(BM_Frame10000ComponentsOneInTenUpdates);

namespace {
// A chain of `depth` objects, each offset and turned from its parent, like a bone chain.
SceneObject& BuildChain(World& world, int depth) {
    SceneObject* object = &world.CreateObject("bone0");
    for (int i = 1; i < depth; ++i) {
        object = &world.CreateObject("bone" + std::to_string(i), object);
        object->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.1f});
        object->GetTransform().SetLocalEulerAngles({5.0f, 10.0f, 0.0f});
    }
    return *object;
}
}  // namespace

// Reading the world pose of the deepest bone of an unchanged chain.
static void BM_WorldPositionReadDepth12(benchmark::State& state) {
    World world;
    Transform& leaf = BuildChain(world, 12).GetTransform();
    for (auto _ : state) benchmark::DoNotOptimize(leaf.Position());
}
BENCHMARK(BM_WorldPositionReadDepth12);

static void BM_WorldMatrixReadDepth12(benchmark::State& state) {
    World world;
    Transform& leaf = BuildChain(world, 12).GetTransform();
    for (auto _ : state) benchmark::DoNotOptimize(leaf.LocalToWorldMatrix());
}
BENCHMARK(BM_WorldMatrixReadDepth12);

// The root moves every iteration, so each read recomputes the whole chain.
static void BM_WorldPositionAfterRootMoveDepth12(benchmark::State& state) {
    World world;
    Transform& leaf = BuildChain(world, 12).GetTransform();
    Transform& root = leaf.Owner().Root().GetTransform();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        root.SetLocalPosition({x, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf.Position());
    }
}
BENCHMARK(BM_WorldPositionAfterRootMoveDepth12);

// Deactivating and activating again a tree of N objects (groups of four), one component each, and a frame.
static void BM_ReactivateTree(benchmark::State& state) {
    World world;
    SceneObject& root = world.CreateObject("root");
    const int groups = static_cast<int>(state.range(0)) / 4;
    for (int i = 0; i < groups; ++i) {
        SceneObject& group = world.CreateObject("group", &root);
        group.AddComponent<Marker>();
        for (int j = 0; j < 3; ++j) world.CreateObject("part", &group).AddComponent<Marker>();
    }
    world.StepFixed(1);
    for (auto _ : state) {
        root.SetActive(false);
        root.SetActive(true);
        world.StepFixed(1);  // the frame's end compacts the live lists
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReactivateTree)->RangeMultiplier(4)->Range(1000, 16000)->Complexity();

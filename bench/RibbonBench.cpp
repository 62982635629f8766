// Line and trail costs without a GPU: a frame of many flying tracers and some lines,
// stepped and then gathered for one camera as the render pass does (which rebuilds
// every visible ribbon towards that camera). The goal is no heap allocation per frame
// once every trail has filled its ring.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

static void BM_RibbonFrame(benchmark::State& state) {
    World world;
    SceneObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -40});
    Camera& camera = eye.AddComponent<Camera>();

    const int tracers = static_cast<int>(state.range(0));
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < tracers; ++i) {
        TrailRenderer& trail = world.CreateObject("Tracer").AddComponent<TrailRenderer>();
        trail.time = 0.4f;
        trail.minVertexDistance = 0.2f;
        trail.startWidth = 0.15f;
        trail.maxPoints = 64;
        trail.colorGradient.SetKeys({{Colors::Yellow, 0.0f}, {Colors::Red, 1.0f}},
                                    {{1.0f, 0.0f}, {0.0f, 1.0f}});
        trails.push_back(&trail);
    }
    for (int i = 0; i < 20; ++i) {
        LineRenderer& line = world.CreateObject("Line").AddComponent<LineRenderer>();
        std::vector<Vector3> points;
        for (int k = 0; k < 16; ++k) points.push_back({float(k) - 8.0f, std::sin(float(k + i)), float(i)});
        line.SetPositions(points);
    }

    RenderQueue queue;
    std::vector<Renderer*> renderers;
    int frame = 0;
    auto stepFrame = [&] {
        const float t = float(frame++) / 60.0f;
        for (size_t i = 0; i < trails.size(); ++i) {
            const float phase = t * 3.0f + float(i);
            trails[i]->GetTransform().SetPosition(
                {10.0f * std::cos(phase), float(i % 20) - 10.0f, 10.0f * std::sin(phase)});
        }
        world.StepFixed(1);
        Renderer::AllRenderers(world, renderers);
        queue.Build(camera, renderers);
    };
    for (int i = 0; i < 120; ++i) stepFrame();  // every ring full, every list at its size

    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) stepFrame();
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    size_t triangles = 0;
    for (const DrawItem& item : queue.items) triangles += item.mesh->TriangleCount();
    state.SetItemsProcessed(state.iterations() * tracers);
    state.counters["ribbon_triangles"] = static_cast<double>(triangles);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RibbonFrame)->Arg(50)->Arg(500);

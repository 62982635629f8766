// One frame of the demo scene plus 1,000 cubes sharing a material (so they draw
// instanced), rendered off-screen at 540 x 960 on whatever GL the machine offers
// (Mesa llvmpipe without a display). Reports frames per second and draw calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/demo/DemoScene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

void BM_DemoFrameWith1000InstancedCubes(benchmark::State& state) {
    engine::Window::UseOffscreenDriverIfNoDisplay();
    engine::WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.hidden = true;
    options.vsync = false;
    options.offscreenFallback = true;
    std::unique_ptr<engine::Window> window = engine::Window::Create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Screen::SetSize(WIDTH, HEIGHT);
    {
        engine::World world(engine::WorldOptions{.seed = 1, .headless = false});
        engine::UiSystem& ui = engine::UiSystem::Of(world);
        engine::PhysicsSystem::Of(world);
        engine::RenderSystem& renderer = world.AddSystem<engine::RenderSystem>();
        renderer.SetUiProvider([&ui]() { return &ui.DrawList(); });
        renderer.SetOffscreenSize(WIDTH, HEIGHT);
        freefall::DemoScene::Build(world, freefall::DemoSceneOptions{.latticeCubes = 1000});
        for (int i = 0; i < 5; ++i) world.StepFixed(1);  // uploads and shader warm-up
        renderer.Finish();
        if (!renderer.IsReady()) {
            state.SkipWithError("renderer did not start");
            return;
        }
        for (auto _ : state) {
            world.StepFixed(1);
            renderer.Finish();
        }
        const engine::RenderStats& stats = renderer.Stats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["instanced_batches"] = stats.instancedBatches;
    }
    engine::RenderSettings::Reset();
    engine::Screen::Reset();
}
BENCHMARK(BM_DemoFrameWith1000InstancedCubes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

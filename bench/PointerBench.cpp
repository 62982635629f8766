// Touch pointers: a frame with one finger held and moving, feeding the world pointer (one
// ray against its plane), the joystick and the swipe. Argument 0 runs the same frame with
// the pointers switched off, for the cost of the touch layer beneath them. The goal is that
// the pointers add no heap allocation per frame once the finger is down.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/Joystick.h"
#include "input/Swipe.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"

using engine::Vector2;
using engine::Vector3;

static void BM_PointersFollowingAHeldFinger(benchmark::State& state) {
    engine::Screen::Reset();
    VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
    engine::World world(engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    world.CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>().Initialise();
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::SceneObject& planeObject = world.CreateObject("Plane");
    planeObject.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& plane = planeObject.AddComponent<engine::BoxCollider>(Vector3{40.0f, 40.0f, 0.01f});
    engine::SceneObject& pointers = world.CreateObject("Pointers");
    pointers.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    auto& pointer = pointers.AddComponent<InputUtils::World>();
    pointer.WorldPlane = &plane;
    auto& joystick = pointers.AddComponent<InputUtils::Joystick>();
    auto& swipe = pointers.AddComponent<InputUtils::Swipe>();
    const bool enabled = state.range(0) != 0;
    pointer.SetEnabled(enabled);
    joystick.SetEnabled(enabled);
    swipe.SetEnabled(enabled);
    Vector3 travelled(0.0f);
    pointer.OnInputChanged.Add([&travelled](Vector3 input) { travelled += input; });

    engine::InjectedInputSource& touches = engine::InputSystem::Of(world).Injected();
    touches.BeginTouch(0, {270, 480});
    world.StepFixed(2);
    int frame = 0;
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) {
        // Circles the centre, two pixels a frame.
        const float angle = static_cast<float>(frame++) * 0.02f;
        touches.MoveTouch(0, Vector2(270.0f, 480.0f) + 100.0f * Vector2(std::cos(angle), std::sin(angle)));
        world.StepFixed(1);
    }
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    benchmark::DoNotOptimize(travelled);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
}
BENCHMARK(BM_PointersFollowingAHeldFinger)->Arg(0)->Arg(1);

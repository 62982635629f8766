// Free-fall steering: a frame with one finger held and circling on the world pointer's plane
// while `Move` steers and tilts the body. Argument 0 runs the same frame with steering off,
// for the cost of the pointer beneath it. Argument 2 lifts and puts the finger down again
// every 30 frames, so each cycle starts a glide and stops it. The goal is no heap allocation
// per frame while steering.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"
#include "player/Move.h"

using engine::Vector2;
using engine::Vector3;

static void BM_MoveSteeringWithAHeldFinger(benchmark::State& state) {
    engine::Screen::Reset();
    VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
    engine::World world(engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    world.CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>().Initialise();
    engine::SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    cameraObject.GetTransform().SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    cameraObject.AddComponent<engine::Camera>();
    auto& plane = world.CreateObject("Plane").AddComponent<engine::BoxCollider>(Vector3{60.0f, 0.01f, 60.0f});
    plane.SetEnabled(false);
    engine::SceneObject& pointerObject = world.CreateObject("Pointer");
    pointerObject.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    pointerObject.AddComponent<InputUtils::World>().WorldPlane = &plane;

    engine::SceneObject& body = world.CreateObject("Body");
    engine::SceneObject& tilt = world.CreateObject("Tilt", &body);
    auto& move = world.CreateObject("Move").AddComponent<freefall::Move>();
    move._clampX = {-3.0f, 3.0f};
    move._clampY = {-3.0f, 3.0f};
    move._moveTransform = &body;
    move._rotationTransform = &tilt;
    move.SetIsEnabled(state.range(0) != 0);
    const bool relift = state.range(0) == 2;

    engine::InjectedInputSource& touches = engine::InputSystem::Of(world).Injected();
    const Vector2 centre(270.0f, 480.0f);
    touches.BeginTouch(0, centre + Vector2(100.0f, 0.0f));
    world.StepFixed(2);
    int frame = 0;
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) {
        // Circles the centre, two pixels a frame.
        const Vector2 at = centre + 100.0f * Vector2(std::cos(static_cast<float>(frame) * 0.02f),
                                                     std::sin(static_cast<float>(frame) * 0.02f));
        ++frame;
        if (relift && frame % 30 == 0) {
            touches.EndTouch(0);
        } else if (relift && frame % 30 == 1 && frame > 1) {
            touches.BeginTouch(0, at);
        } else {
            touches.MoveTouch(0, at);
        }
        world.StepFixed(1);
    }
    const uint64_t allocations = bench::AllocationCounter::Count() - allocationsBefore;
    benchmark::DoNotOptimize(body.GetTransform().LocalPosition());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
}
BENCHMARK(BM_MoveSteeringWithAHeldFinger)->Arg(0)->Arg(1)->Arg(2);

// The game camera rig, stepped headless at 1/60 s: the operator follows a moving anchor,
// the camera under it shakes without end with haptic pulses, and every second the rig
// moves between two views (a transition takes 0.6 s, so half the frames are mid-move).
// The goal is no heap allocation in a following or shaking frame; starting a transition
// may allocate (its callbacks and its copy of the curves).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "camera/CameraOperator.h"
#include "camera/CameraShaker.h"
#include "engine/World.h"
#include "engine/platform/HapticsBackend.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"

using namespace engine;
using freefall::CameraOperator;
using freefall::CameraShaker;

namespace {

// Stands in for a haptics device and counts the pulses, whatever their pattern.
class CountingHaptics : public HapticsBackend {
public:
    void Play(HapticPattern) override { ++pulses; }
    uint64_t pulses = 0;
};

// Members are initialized in declaration order: the world first, then the objects, then the
// components added to them. The shaker sits on the child camera and the operator on its parent, so
// shake and follow act on separate transforms.
struct Rig {
    World world;
    SceneObject& shootAnchor = world.CreateObject("ShootAnchor");
    SceneObject& fallAnchor = world.CreateObject("FallAnchor");
    SceneObject& look = world.CreateObject("Look");
    SceneObject& rig = world.CreateObject("Rig");
    SceneObject& camera = world.CreateObject("Camera", &rig);
    CameraOperator& op = rig.AddComponent<CameraOperator>();
    CameraShaker& shaker = camera.AddComponent<CameraShaker>();

    Rig() {
        op._camera = &camera.AddComponent<Camera>();
        op._cameraShaker = &shaker;
        CameraOperator::View shoot;
        shoot.Name = "Shoot";
        shoot.Anchor = &shootAnchor;
        shoot.Look = &look;
        shoot.LocalOffset = {0.0f, 1.0f, -3.0f};
        // Starts as a copy, so both views share the offset and the look target and differ in name,
        // anchor and up direction.
        CameraOperator::View fall = shoot;
        fall.Name = "Fall";
        fall.Anchor = &fallAnchor;
        fall.RotationUp = Vec3::Forward;
        op._views = {fall, shoot};
        CameraOperator::Transition there;
        there._from = "Shoot";
        there._to = "Fall";
        // 0.6 s is 36 frames of the 60 between two transitions.
        there._duration = 0.6f;
        there._offset = {0.0f, 2.0f, 0.0f};
        there._offsetCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        // The same move with its ends swapped, so either direction has a transition.
        CameraOperator::Transition back = there;
        back._from = "Fall";
        back._to = "Shoot";
        op._transitions = {there, back};
        shaker._loop = true;
        shaker.SetPercentStrenght(0.6f, 1);
        // This anchor stays at height 30 while Frame lowers the other by one unit per second, so
        // the distance between the views grows as the run goes on.
        fallAnchor.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
        world.StepFixed(2);
        shaker.Play();
    }

    // The anchor and look target are placed before the step, so the step works with this frame's
    // positions. At frame 60, t is 1 and the anchor is at y = -1.
    void Frame(uint64_t frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        shootAnchor.GetTransform().SetPosition({std::sin(t) * 3.0f, -t, 0.0f});
        look.GetTransform().SetPosition({0.0f, -t, 10.0f});
        world.StepFixed(1);
    }
};

}  // namespace

static void BM_CameraRigFollowingAndShaking(benchmark::State& state) {
    auto haptics = std::make_shared<CountingHaptics>();
    Services::SetHaptics(haptics);
    Rig rig;
    uint64_t frame = 0;
    // Two seconds of warm-up; the frame number carries on into the measured loop, so the motion
    // has no jump.
    for (int i = 0; i < 120; ++i) rig.Frame(frame++);
    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) rig.Frame(frame++);
    const uint64_t allocations = bench::AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Shows that the shake really reached the haptics; warm-up pulses are included.
    state.counters["pulses"] = static_cast<double>(haptics->pulses);
    // Services are global, so the counting backend would otherwise stay in place for the next
    // benchmark.
    Services::Reset();
}
BENCHMARK(BM_CameraRigFollowingAndShaking);

static void BM_CameraRigTransitioning(benchmark::State& state) {
    auto haptics = std::make_shared<CountingHaptics>();
    Services::SetHaptics(haptics);
    Rig rig;
    uint64_t frame = 0;
    int ends = 0;
    uint64_t transitionFrames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Frame 0 starts towards Fall, frame 60 towards Shoot, frame 120 towards Fall again.
        if (frame % 60 == 0)
            rig.op.TransitionTo(frame % 120 == 0 ? "Fall" : "Shoot", {}, [&ends] { ++ends; });
        // Read after TransitionTo, so what starting a move allocates is left out.
        const uint64_t before = bench::AllocationCounter::Count();
        rig.Frame(frame++);
        // Tested after the step, so a frame in which the move ends is not counted.
        if (rig.op.IsTransitioning()) {
            allocations += bench::AllocationCounter::Count() - before;
            ++transitionFrames;
        }
    }
    // A run too short to hold a moving frame reports 0 instead of dividing by zero.
    state.counters["allocs_per_moving_frame"] =
        transitionFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(transitionFrames) : 0.0;
    state.counters["ends"] = ends;
    Services::Reset();
}
BENCHMARK(BM_CameraRigTransitioning);

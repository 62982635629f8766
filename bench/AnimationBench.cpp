// Characters posed every frame, stepped headless at 1/60 s: 60 standard humanoids (19
// bones under a root), each aiming its right arm and turning its spine, head and eyes
// at its own target, which circles in front of it. The goal is 0.25 ms a frame in
// Release, with no heap allocation once running.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/LookAtIK.h"

using namespace engine;

namespace {

constexpr int CHARACTERS = 60;

// Circles in front of a character, so the solvers never see the same target twice.
class Circler : public Component {
public:
    Vector3 centre{0.0f};
    float phase = 0.0f;

protected:
    void OnUpdate() override {
        phase += 0.05f;
        GetTransform().SetPosition(centre +
                                   Vector3{1.5f * std::cos(phase), 0.6f * std::sin(phase * 0.7f), 0.0f});
    }
};

// One humanoid with its aim and look-at solvers; returns its root.
SceneObject& AddAimingHumanoid(World& world, int index) {
    const Vector3 place{static_cast<float>(index % 10) * 2.0f, 0.0f, static_cast<float>(index / 10) * 2.0f};
    SceneObject& root = world.CreateObject("Humanoid");
    root.GetTransform().SetPosition(place);
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);

    SceneObject& target = world.CreateObject("Target");
    Circler& circler = target.AddComponent<Circler>();
    circler.centre = place + Vector3{0.0f, 1.5f, 3.0f};
    circler.phase = static_cast<float>(index);

    auto& aim = root.AddComponent<AimIK>();
    aim.bones = {{skeleton.Bone(HumanoidBone::RightUpperArm), 0.4f},
                 {skeleton.Bone(HumanoidBone::RightLowerArm), 0.6f},
                 {skeleton.Bone(HumanoidBone::RightHand), 1.0f}};
    aim.aimTransform = skeleton.Bone(HumanoidBone::RightHand);
    aim.axis = Vec3::Right;
    aim.target = &target;

    auto& look = root.AddComponent<LookAtIK>();
    look.SetUpHumanoid(skeleton);
    look.target = &target;
    return root;
}

void ReportFrames(benchmark::State& state, World& world) {
    world.StepFixed(120);  // bind, fill every list, reach steady state
    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void AimAndLookIk(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    for (int i = 0; i < CHARACTERS; ++i) AddAimingHumanoid(world, i);
    ReportFrames(state, world);
}

}  // namespace

BENCHMARK(AimAndLookIk)->Name("Animation/AimAndLookIk60")->Unit(benchmark::kMicrosecond);

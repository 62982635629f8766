// Characters posed every frame, stepped headless at 1/60 s: 60 standard humanoids (19
// bones under a root), each aiming its right arm and turning its spine, head and eyes
// at its own target, which circles in front of it. The full case first plays an
// animator on every bone: a looping free-fall clip on the base layer and an aim clip
// on an upper-body override layer, then the IK bends that pose. The goal for the full
// case is 0.25 ms a frame in Release, with no heap allocation once running.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneMask.h"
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

// Spread-eagle free fall with every bone waving a little out of step with the others.
std::shared_ptr<AnimationClip> FreeFallClip() {
    auto clip = std::make_shared<AnimationClip>("FreeFall");
    clip->SetLength(2.0f);
    float phase = 0.0f;
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        const std::string& path = HumanoidSkeleton::Path(info.bone);
        for (int key = 0; key <= 4; ++key) {
            const float wave = 8.0f * std::sin(static_cast<float>(key) * 0.5f * PI + phase);
            clip->AddEulerKey(path, static_cast<float>(key) * 0.5f, {wave, 0.5f * wave, -wave});
        }
        phase += 0.7f;
    }
    clip->AddPositionKey(HumanoidSkeleton::Path(HumanoidBone::Hips), 0.0f, {0.0f, 1.0f, 0.0f});
    clip->AddPositionKey(HumanoidSkeleton::Path(HumanoidBone::Hips), 1.0f, {0.0f, 1.05f, 0.0f});
    clip->AddPositionKey(HumanoidSkeleton::Path(HumanoidBone::Hips), 2.0f, {0.0f, 1.0f, 0.0f});
    return clip;
}

// The upper body braced to shoot: the right arm raised forward, the chest turned in.
std::shared_ptr<AnimationClip> AimClip() {
    auto clip = std::make_shared<AnimationClip>("Aim");
    clip->SetLength(1.0f);
    const auto key = [&clip](HumanoidBone bone, const Vector3& from, const Vector3& to) {
        clip->AddEulerKey(HumanoidSkeleton::Path(bone), 0.0f, from);
        clip->AddEulerKey(HumanoidSkeleton::Path(bone), 0.5f, to);
        clip->AddEulerKey(HumanoidSkeleton::Path(bone), 1.0f, from);
    };
    key(HumanoidBone::Chest, {0.0f, -10.0f, 0.0f}, {2.0f, -12.0f, 0.0f});
    key(HumanoidBone::RightUpperArm, {0.0f, -60.0f, 0.0f}, {0.0f, -62.0f, 3.0f});
    key(HumanoidBone::RightLowerArm, {0.0f, -10.0f, 0.0f}, {0.0f, -12.0f, 0.0f});
    key(HumanoidBone::LeftUpperArm, {0.0f, 40.0f, -30.0f}, {0.0f, 42.0f, -28.0f});
    return clip;
}

std::shared_ptr<const AnimatorController> SkydiverController() {
    auto controller = std::make_shared<AnimatorController>("Skydiver");
    controller->BaseLayer().AddState("Fall", FreeFallClip());
    BoneMask upperBody;
    upperBody.Add(HumanoidSkeleton::Path(HumanoidBone::Chest));
    controller->AddLayer("Aim", upperBody, 1.0f).AddState("Aim", AimClip());
    return controller;
}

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

void AnimatorOnly(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    const std::shared_ptr<const AnimatorController> controller = SkydiverController();
    for (int i = 0; i < CHARACTERS; ++i) {
        SceneObject& root = world.CreateObject("Humanoid");
        HumanoidSkeleton::Build(world, root);
        root.AddComponent<Animator>().SetController(controller);
    }
    ReportFrames(state, world);
}

void AnimationAndIk(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    const std::shared_ptr<const AnimatorController> controller = SkydiverController();
    for (int i = 0; i < CHARACTERS; ++i) {
        SceneObject& root = AddAimingHumanoid(world, i);
        root.AddComponent<Animator>().SetController(controller);
    }
    ReportFrames(state, world);
}

}  // namespace

BENCHMARK(AimAndLookIk)->Name("Animation/AimAndLookIk60")->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimatorOnly)->Name("Animation/AnimatorWithOverrideLayer60")->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimationAndIk)->Name("Animation/AnimatorAndAimLookIk60")->Unit(benchmark::kMicrosecond);

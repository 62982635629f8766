// The game's IK helpers on 60 standard humanoids stepped headless at 1/60 s, counting
// heap allocations once running (the goal is none).
//  - Walkers: an animator sways each character's hips over a floor with a step, a
//    walking speed that rises and falls feeds the gait, and the feet and body are
//    grounded through the biped solver every frame.
//  - Aimers: each character swaps its aim between two circling targets every half
//    second and its head chooses among them by itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/BipedIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "player/IkAimAt.h"
#include "player/IkFeetGrounded.h"
#include "player/IkLookAt.h"
#include "player/IkRunAnimation.h"
#include "player/MoveSpeedSource.h"

using namespace engine;

namespace {

// Place sets these out ten to a row, so 60 fill six rows. The registered benchmark names end in a
// literal 60 and have to change along with this.
constexpr int CHARACTERS = 60;
// Both the floor and the steps are put on this layer, and it is the only one in the feet's mask,
// so a collider left off it is not ground to them.
constexpr int WALKABLE = 8;

// A walking speed between standstill and full speed, out of step for each character.
class SwayingSpeed : public freefall::MoveSpeedSource {
public:
    float phase = 0.0f;
    // The sine's range of -1 to 1 is mapped to 0 to 1, so the fraction never leaves the range from
    // standstill to full speed.
    float MoveSpeedFraction() const override { return 0.5f + 0.5f * std::sin(phase); }

protected:
    // At 0.03 radians an update a full swing takes about 209 frames.
    void OnUpdate() override { phase += 0.03f; }
};

// Circles in front of a character.
class Circler : public Component {
public:
    Vector3 centre{0.0f};
    float phase = 0.0f;

protected:
    void OnUpdate() override {
        // The path is an ellipse, 1.5 to each side but only 0.3 up and down, at a fixed depth. One
        // round takes about 157 frames.
        phase += 0.04f;
        GetTransform().SetPosition(centre + Vector3{1.5f * std::cos(phase), 0.3f * std::sin(phase), 0.0f});
    }
};

// Swaps the aim between two targets every half second.
class AimSwapper : public Component {
public:
    Ref<freefall::IkAimAt> aim;
    Ref<SceneObject> first;
    Ref<SceneObject> second;
    int frames = 0;

protected:
    // All three references must be set before the first step, because the very first update
    // already uses them.
    void OnUpdate() override {
        // The counter has moved on by one when the second test reads it, hence the 1: at count 0
        // it reads 1 and picks the first target, at 30 it reads 31 and picks the second, at 60 it
        // reads 61 and picks the first again.
        if (frames++ % 30 == 0) aim->AimAt(frames % 60 == 1 ? first.Get() : second.Get());
    }
};

std::shared_ptr<const AnimatorController> SwayController() {
    auto clip = std::make_shared<AnimationClip>("Sway");
    const std::string& hips = HumanoidSkeleton::Path(HumanoidBone::Hips);
    // The first and last keys are equal, so the loop closes without a jump.
    clip->AddPositionKey(hips, 0.0f, {0.0f, 1.0f, -0.3f})
        .AddPositionKey(hips, 0.5f, {0.0f, 1.0f, 0.3f})
        .AddPositionKey(hips, 1.0f, {0.0f, 1.0f, -0.3f});
    clip->SetWrapMode(WrapMode::Loop);
    auto controller = std::make_shared<AnimatorController>("Walker");
    controller->BaseLayer().AddState("Sway", clip);
    return controller;
}

// Index 23 gives column 3 and row 2, so (9, 0.1, 6). The height matches the floor's top: centre
// -0.4 plus half of its height of 1.
Vector3 Place(int index) {
    return {static_cast<float>(index % 10) * 3.0f, 0.1f, static_cast<float>(index / 10) * 3.0f};
}

void AddWalker(World& world, int index, const std::shared_ptr<const AnimatorController>& controller) {
    const Vector3 at = Place(index);
    SceneObject& step = world.CreateObject("Step");
    step.SetLayer(WALKABLE);
    // The box is 2 deep and centred 1 ahead, so its near edge lies right under the character and
    // the swaying hips cross it. Its top is at 0.15, which is 0.05 above the floor.
    step.GetTransform().SetPosition(at + Vector3{0.0f, -0.2f, 1.0f});
    step.AddComponent<BoxCollider>(Vector3{1.0f, 0.5f, 2.0f});

    SceneObject& root = world.CreateObject("Walker");
    root.GetTransform().SetPosition(at);
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
    auto& animator = root.AddComponent<Animator>();
    // SwayController declares no parameters, so the float is added to each animator itself.
    animator.AddFloat(freefall::IkRunAnimation::MOVE);
    animator.SetController(controller);
    root.AddComponent<BipedIK>().SetUpHumanoid(skeleton);
    auto& feet = root.AddComponent<freefall::IkFeetGrounded>();
    feet._world = LayerMask::Of({WALKABLE});
    feet._leftFootOffset = {0.0f, 0.08f, 0.0f};
    feet._rightFootOffset = {0.0f, 0.08f, 0.0f};
    feet.BodyAligned = true;
    auto& speed = root.AddComponent<SwayingSpeed>();
    // About 17 characters span one full swing, which spreads fast and slow walkers over every
    // frame.
    speed.phase = static_cast<float>(index) * 0.37f;
    auto& run = root.AddComponent<freefall::IkRunAnimation>();
    run._controller = &speed;
    run._ikFeetGrounded = &feet;
    run._feetGroundedCurve = AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 1.0f);
}

SceneObject& AddCircler(World& world, const Vector3& centre, float phase) {
    SceneObject& target = world.CreateObject("Target");
    auto& circler = target.AddComponent<Circler>();
    circler.centre = centre;
    circler.phase = phase;
    return target;
}

// The arm's aim and the head's choice share the same two targets, which start 2 radians apart so
// that they don't move in step.
void AddAimer(World& world, int index) {
    const Vector3 at = Place(index);
    SceneObject& first = AddCircler(world, at + Vector3{0.0f, 1.6f, 3.0f}, 0.0f);
    SceneObject& second = AddCircler(world, at + Vector3{0.5f, 1.2f, 2.0f}, 2.0f);

    SceneObject& root = world.CreateObject("Aimer");
    root.GetTransform().SetPosition(at);
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
    auto& solver = root.AddComponent<AimIK>();
    // The weights rise along the arm to the hand, which is also the transform being aimed.
    solver.bones = {{skeleton.Bone(HumanoidBone::RightUpperArm), 0.4f},
                    {skeleton.Bone(HumanoidBone::RightLowerArm), 0.6f},
                    {skeleton.Bone(HumanoidBone::RightHand), 1.0f}};
    solver.aimTransform = skeleton.Bone(HumanoidBone::RightHand);
    solver.axis = Vec3::Right;
    auto& aim = root.AddComponent<freefall::IkAimAt>();
    aim._aimIK = &solver;
    root.AddComponent<LookAtIK>().SetUpHumanoid(skeleton);
    auto& look = root.AddComponent<freefall::IkLookAt>();
    look._transitionTime = 0.3f;
    look.AddWatchTarget(&first);
    look.AddWatchTarget(&second);
    auto& swapper = root.AddComponent<AimSwapper>();
    swapper.aim = &aim;
    swapper.first = &first;
    swapper.second = &second;
}

void ReportFrames(benchmark::State& state, World& world) {
    // 240 steps outlast a whole speed swing and a whole target circle, and take in eight aim
    // swaps, so each of those paths has run before counting begins.
    world.StepFixed(240);  // bind, make the targets, fill every list and task pool
    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - before;
    // An average over all timed frames: one allocation every 30 frames shows as about 0.033, so
    // even a rare one keeps the figure above zero.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void GroundedWalkers(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    SceneObject& floor = world.CreateObject("Floor");
    floor.SetLayer(WALKABLE);
    floor.GetTransform().SetPosition({13.5f, -0.4f, 13.5f});
    // Reaches from -6.5 to 33.5 both ways, which covers the grid's 0 to 27 by 0 to 15 with room to
    // spare.
    floor.AddComponent<BoxCollider>(Vector3{40.0f, 1.0f, 40.0f});
    // Built once and shared as const by all the walkers.
    const std::shared_ptr<const AnimatorController> controller = SwayController();
    for (int i = 0; i < CHARACTERS; ++i) AddWalker(world, i, controller);
    ReportFrames(state, world);
}

void AimAndLookHelpers(benchmark::State& state) {
    World world(WorldOptions{.seed = 1});
    for (int i = 0; i < CHARACTERS; ++i) AddAimer(world, i);
    ReportFrames(state, world);
}

}  // namespace

BENCHMARK(GroundedWalkers)->Name("IkHelpers/GroundedWalkers60")->Unit(benchmark::kMicrosecond);
BENCHMARK(AimAndLookHelpers)->Name("IkHelpers/AimAndLookHelpers60")->Unit(benchmark::kMicrosecond);

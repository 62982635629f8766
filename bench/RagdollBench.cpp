// Humanoid ragdolls built from the standard table, stepped headless: `state.range(0)`
// characters walking with swinging limbs while their kinematic bodies follow the
// bones, the frame in which they all go limp at once, and limp ragdolls falling onto
// the ground and piling up. The goal for the animated frame is no heap allocation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BulletAllocationCounter.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Stands in for the animator: walks the root and swings arms and legs.
class Swing : public Component {
public:
    float phase = 0.0f;
    // Must be filled before the first update, since OnUpdate dereferences the bones it returns.
    // MakeCrowd assigns it right after adding the component, before any step is taken.
    HumanoidSkeleton skeleton;

protected:
    // Phase grows by 0.1 radians a frame, so a full swing takes about 63 frames. At the peak the
    // left thigh is at 30 degrees, the right at -30 and the left elbow at 75; the offset of 45
    // keeps that elbow between 15 and 75.
    void OnUpdate() override {
        phase += 0.1f;
        const float swing = 30.0f * std::sin(phase);
        Transform& root = GetTransform();
        root.SetPosition(root.Position() + Vector3{0.0f, 0.0f, 0.02f});
        skeleton.Bone(HumanoidBone::LeftUpperLeg)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(swing, Vec3::Right));
        skeleton.Bone(HumanoidBone::RightUpperLeg)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(-swing, Vec3::Right));
        skeleton.Bone(HumanoidBone::LeftUpperArm)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(swing, Vec3::Up));
        skeleton.Bone(HumanoidBone::RightUpperArm)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(swing, Vec3::Up));
        skeleton.Bone(HumanoidBone::LeftLowerArm)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(45.0f + swing, Vec3::Up));
    }
};

// The rigs belong to objects in the world, so these pointers are good only while it lives. Holding
// the world through a unique_ptr lets a Crowd be moved without the world changing address. A
// default Crowd already creates a world.
struct Crowd {
    std::unique_ptr<World> world = std::make_unique<World>(WorldOptions{.seed = 1, .headless = true});
    std::vector<RagdollRig*> rigs;
};

Crowd MakeCrowd(int count, float height) {
    bench::BulletAllocationCounter::Install();
    Crowd crowd;
    World& world = *crowd.world;
    SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(Vector3{200.0f, 1.0f, 200.0f});
    const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table();
    for (int i = 0; i < count; ++i) {
        SceneObject& root = world.CreateObject("Character");
        // Places characters five to a row and five rows to a layer, 2 apart, with further layers 2
        // higher. Character 37 gets x = 4, z = 4 and height + 2; the 20 used below fill four rows
        // of the first layer.
        root.GetTransform().SetPosition({static_cast<float>(i % 5) * 2.0f,
                                         height + static_cast<float>(i / 25) * 2.0f,
                                         static_cast<float>((i / 5) % 5) * 2.0f});
        const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
        crowd.rigs.push_back(RagdollBuilder::Build(root, table));
        root.AddComponent<Swing>().skeleton = skeleton;
    }
    return crowd;
}

// Must run straight after the timed loop, as anything allocated in between would be added to the
// per-frame figures. Dividing by iterations gives frames because both callers step one frame per
// iteration.
void CountAllocations(benchmark::State& state, uint64_t before, uint64_t bulletBefore) {
    const auto perFrame = [&state](uint64_t count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    state.counters["allocs_per_frame"] = perFrame(bench::AllocationCounter::Count() - before);
    state.counters["bullet_allocs_per_frame"] =
        perFrame(bench::BulletAllocationCounter::Count() - bulletBefore);
}

void RagdollsAnimated(benchmark::State& state) {
    Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)), 0.0f);
    crowd.world->StepFixed(60);
    const uint64_t before = bench::AllocationCounter::Count();
    const uint64_t bulletBefore = bench::BulletAllocationCounter::Count();
    for (auto _ : state) crowd.world->StepFixed(1);
    CountAllocations(state, before, bulletBefore);
}

void RagdollsGoLimp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)), 0.0f);
        crowd.world->StepFixed(10);
        state.ResumeTiming();
        for (RagdollRig* rig : crowd.rigs) {
            // Swing is stopped first, or its next update would write limb rotations again while
            // the bodies are meant to move the bones.
            rig->Owner().GetComponent<Swing>()->SetEnabled(false);
            rig->SetKinematic(false);
        }
        crowd.world->StepFixed(1);
        state.PauseTiming();
        // Builds an empty Crowd and moves it in, which destroys the old world while the timer is
        // paused. The rig pointers are replaced in the same assignment.
        crowd = Crowd{};
        state.ResumeTiming();
    }
}

// Corpses shrinking away: kinematic bodies whose hips scale down a little every frame.
void RagdollsShrinking(benchmark::State& state) {
    Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)), 0.0f);
    for (RagdollRig* rig : crowd.rigs) rig->Owner().GetComponent<Swing>()->SetEnabled(false);
    crowd.world->StepFixed(10);
    float scale = 1.0f;
    const uint64_t before = bench::AllocationCounter::Count();
    const uint64_t bulletBefore = bench::BulletAllocationCounter::Count();
    for (auto _ : state) {
        // Shrinks by 0.5% a frame and jumps back to full size after about 600 frames, once the
        // scale has dropped to 0.05 or below. The scale stays above zero, and long runs keep
        // changing it instead of settling.
        scale = scale > 0.05f ? scale * 0.995f : 1.0f;
        for (RagdollRig* rig : crowd.rigs) rig->bodies[0]->GetTransform().SetLocalScale(Vector3{scale});
        crowd.world->StepFixed(1);
    }
    CountAllocations(state, before, bulletBefore);
}

// One iteration: 2 game seconds of falling from 3 m, landing and piling up.
void RagdollsFalling(benchmark::State& state) {
    constexpr int FRAMES = 120;
    for (auto _ : state) {
        state.PauseTiming();
        Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)), 3.0f);
        for (RagdollRig* rig : crowd.rigs) {
            rig->Owner().GetComponent<Swing>()->SetEnabled(false);
            rig->SetKinematic(false);
        }
        // The step in which the bodies turn dynamic is left out of the timing; RagdollsGoLimp
        // measures that one.
        crowd.world->StepFixed(1);
        state.ResumeTiming();
        crowd.world->StepFixed(FRAMES);
        state.PauseTiming();
        crowd = Crowd{};
        state.ResumeTiming();
    }
    // The rate alone would be frames per second of measured time, and kInvert turns it into
    // seconds per frame. Ten iterations in 0.6 s make 1,200 frames, so 0.0005 s.
    state.counters["seconds_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(RagdollsAnimated)->Name("Ragdolls/AnimatedKinematic")->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(RagdollsGoLimp)->Name("Ragdolls/GoLimp")->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(RagdollsShrinking)->Name("Ragdolls/Shrinking")->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(RagdollsFalling)->Name("Ragdolls/Falling2s")->Arg(20)->Unit(benchmark::kMillisecond);

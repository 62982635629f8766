// Skinned characters, off-screen at 540 x 960 on whatever GL the machine offers (Mesa
// llvmpipe without a display): 60 box-part figures on the standard humanoid, in three
// suits sharing one mesh, every bone swinging every frame. Reports draw calls, ms per
// frame and heap allocations per frame; a second case also morphs a blend shape on every
// character every frame, which gives each its own mesh copy and draw.
// FREEFALL_BENCH_PNG=path writes the last frame as a PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "OffscreenGl.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/render/BoneBoxMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int CHARACTERS = 60;

// Both lists run in creation order, so index i names the same character in each; shapes stays
// empty when nothing morphs. The pointers refer to components held by the world, so use a Crowd
// only while its world lives.
struct Crowd {
    std::vector<HumanoidSkeleton> skeletons;
    std::vector<BlendShapes*> shapes;
};

// Puts every character on one mesh and one of three materials. The seed is fixed and the morphing
// branches draw no random numbers, so both cases get the same places and headings.
Crowd BuildCrowd(World& world, bool morphing) {
    Random random(7);
    RenderSettings::Current().skybox = std::make_shared<Material>("Sky");
    RenderSettings::Current().fog = true;
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0.0f, 1.0f, -6.0f});
    cameraObject.AddComponent<Camera>().SetClipPlanes(0.3f, 200.0f);

    // One bind skeleton at the origin gives the mesh every character shares.
    SceneObject& bind = world.CreateObject("Bind Pose");
    auto mesh = BoneBoxMesh::Humanoid(HumanoidSkeleton::Build(world, bind), Matrix4(1.0f), Colors::White,
                                      Color{0.95f, 0.8f, 0.65f, 1.0f});
    bind.SetActive(false);
    if (morphing) {
        std::vector<Vector3> puff(mesh->VertexCount());
        // The offsets scale with a vertex's distance from the vertical axis and leave height
        // alone: a vertex at (0.5, 1, 0.2) gets (0.15, 0, 0.06).
        for (size_t v = 0; v < puff.size(); ++v) puff[v] = mesh->Positions()[v] * Vector3{0.3f, 0.0f, 0.3f};
        mesh->AddBlendShape("Puff", std::move(puff));
    }
    std::shared_ptr<Material> suits[3];
    const Color colours[3] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.7f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i) {
        suits[i] = std::make_shared<Material>("Lit");
        suits[i]->SetMainColor(colours[i]);
    }

    Crowd crowd;
    for (int i = 0; i < CHARACTERS; ++i) {
        SceneObject& root = world.CreateObject("Character");
        // Braces fix the evaluation order, so the three draws go to x, y and z in turn; as plain
        // function arguments their order would be up to the compiler.
        root.GetTransform().SetPosition(
            Vector3{random.Range(-7.0f, 7.0f), random.Range(-6.0f, 8.0f), random.Range(4.0f, 40.0f)});
        root.GetTransform().SetRotation(AngleAxis(random.Range(0.0f, 360.0f), Vec3::Up));
        HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
        std::vector<Ref<SceneObject>> bones = SkinnedMeshRenderer::BonesOf(skeleton);
        // The remainder deals the suits out evenly, 20 characters to each. The mesh is shared but
        // the bones are the character's own, so each can hold its own pose.
        root.AddComponent<SkinnedMeshRenderer>(mesh, suits[i % 3], std::move(bones),
                                               skeleton.Bone(HumanoidBone::Hips));
        if (morphing) {
            crowd.shapes.push_back(&root.AddComponent<BlendShapes>());
            crowd.shapes.back()->AddShape("Puff");
        }
        crowd.skeletons.push_back(skeleton);
    }
    return crowd;
}

// Skydivers' flailing: limbs and spine swing on sines, each character out of step.
void Pose(Crowd& crowd, int frame) {
    using B = HumanoidBone;
    for (size_t i = 0; i < crowd.skeletons.size(); ++i) {
        // Each character runs 0.37 s ahead of the one before. At frame 60, character 2 has t = 1 +
        // 0.74 = 1.74, so swing is 40 * sin(5.22), about -35 degrees.
        const float t = frame / 60.0f + static_cast<float>(i) * 0.37f;
        const HumanoidSkeleton& s = crowd.skeletons[i];
        const float swing = 40.0f * std::sin(t * 3.0f);
        s.Bone(B::LeftUpperArm)->GetTransform().SetLocalRotation(AngleAxis(swing, Vec3::Forward));
        s.Bone(B::RightUpperArm)->GetTransform().SetLocalRotation(AngleAxis(-swing, Vec3::Forward));
        s.Bone(B::LeftLowerArm)->GetTransform().SetLocalRotation(AngleAxis(swing, Vec3::Up));
        s.Bone(B::RightLowerArm)->GetTransform().SetLocalRotation(AngleAxis(-swing, Vec3::Up));
        s.Bone(B::LeftUpperLeg)->GetTransform().SetLocalRotation(AngleAxis(swing * 0.6f, Vec3::Right));
        s.Bone(B::RightUpperLeg)->GetTransform().SetLocalRotation(AngleAxis(-swing * 0.6f, Vec3::Right));
        // The 30 degree base outweighs the swing of at most 20, so the lower legs stay between 10
        // and 50 degrees and never bend through zero.
        s.Bone(B::LeftLowerLeg)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(30.0f + swing * 0.5f, Vec3::Right));
        s.Bone(B::RightLowerLeg)
            ->GetTransform()
            .SetLocalRotation(AngleAxis(30.0f - swing * 0.5f, Vec3::Right));
        s.Bone(B::Spine)->GetTransform().SetLocalRotation(AngleAxis(swing * 0.25f, Vec3::Up));
        s.Bone(B::Head)->GetTransform().SetLocalRotation(AngleAxis(swing * 0.5f, Vec3::Up));
        // The bound check skips this in the plain case, where shapes is empty. The weight sweeps 0
        // to 100, and index 0 is the one shape BuildCrowd added.
        if (i < crowd.shapes.size()) crowd.shapes[i]->SetWeightAt(0, 50.0f + 50.0f * std::sin(t * 2.0f));
    }
}

void RunCrowd(benchmark::State& state, bool morphing) {
    // Declared before the world so that it is destroyed after it: the GL context outlives the
    // renderer that draws with it.
    const bench::OffscreenGl gl(state, WIDTH, HEIGHT);
    if (!gl.IsOpen()) return;
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = gl.AddRenderer(world);
    Crowd crowd = BuildCrowd(world, morphing);
    int frame = 0;
    // The counter is declared outside the loop because the timed frames carry on from 5, so the
    // motion has no jump where measuring starts.
    for (; frame < 5; ++frame) {  // uploads and shader warm-up
        Pose(crowd, frame);
        world.StepFixed(1);
    }
    if (!gl.RendererStarted(renderer)) return;
    const uint64_t allocationsBefore = bench::AllocationCounter::Count();
    for (auto _ : state) {
        Pose(crowd, frame++);
        world.StepFixed(1);
        // Called inside the timed loop, so whatever it waits for counts towards this frame and
        // does not spill past the last one.
        renderer.Finish();
    }
    const double frames = static_cast<double>(state.iterations());
    // Covers posing, stepping and finishing together, without the warm-up. The right side of the
    // assignment is evaluated first, so creating the counter's entry is not counted.
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCounter::Count() - allocationsBefore) / frames;
    const RenderStats& stats = renderer.Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instanced_batches"] = stats.instancedBatches;
    state.counters["visible_renderers"] = stats.visibleRenderers;
    state.counters["buffer_uploads"] = stats.bufferUploads;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    // Reading back and encoding the image come after the timing and the allocation count, so
    // asking for a picture does not change those figures.
    if (const char* path = std::getenv("FREEFALL_BENCH_PNG")) {
        PngWriter::Write(path, renderer.TargetWidth(), renderer.TargetHeight(), renderer.ReadPixels());
    }
}

void BM_SixtySkinnedCharacters(benchmark::State& state) {
    RunCrowd(state, false);
}
// Wall time is used because the default, the main thread's CPU time, would miss rasterising done
// on llvmpipe's worker threads.
BENCHMARK(BM_SixtySkinnedCharacters)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SixtySkinnedCharactersMorphingEveryFrame(benchmark::State& state) {
    RunCrowd(state, true);
}
BENCHMARK(BM_SixtySkinnedCharactersMorphingEveryFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

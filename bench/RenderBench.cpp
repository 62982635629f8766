// Rendering benchmarks, off-screen at 540 x 960 on whatever GL the machine offers
// (Mesa llvmpipe without a display):
// - the demo scene plus 1,000 cubes sharing a material (so they draw instanced);
// - a busy gameplay-like frame built from engine primitives: 60 eleven-part
//   enemies in three suits (ten flashing with a material of their own), 20 ragdolls,
//   300 projectiles, 200 cloud sprites sharing one texture, hit sparks, a ground
//   island and the sky. It reports what the frame costs the renderer: draw calls,
//   program binds, uniform and texture sets, buffer uploads and heap allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "OffscreenGl.h"
#include "content/demo/DemoScene.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

void ReportStats(benchmark::State& state, const RenderStats& stats) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["program_binds"] = stats.programBinds;
    state.counters["uniform_sets"] = stats.uniformSets;
    state.counters["texture_binds"] = stats.textureBinds;
    state.counters["buffer_uploads"] = stats.bufferUploads;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instanced_batches"] = stats.instancedBatches;
}

void BM_DemoFrameWith1000InstancedCubes(benchmark::State& state) {
    // Declared before the world so that it is destroyed after it: the world and its renderer go
    // while the off-screen context is still there.
    const bench::OffscreenGl gl(state, WIDTH, HEIGHT);
    if (!gl.IsOpen()) return;
    World world(WorldOptions{.seed = 1, .headless = false});
    UiSystem& ui = UiSystem::Of(world);
    PhysicsSystem::Of(world);
    RenderSystem& renderer = gl.AddRenderer(world);
    // The lambda keeps a reference to the UI system obtained from this world and hands out the
    // address of its draw list, so the renderer is given the list itself and not a copy.
    renderer.SetUiProvider([&ui]() { return &ui.DrawList(); });
    freefall::DemoScene::Build(world, freefall::DemoSceneOptions{.latticeCubes = 1000});
    for (int i = 0; i < 5; ++i) world.StepFixed(1);  // uploads and shader warm-up
    if (!gl.RendererStarted(renderer)) return;
    for (auto _ : state) {
        world.StepFixed(1);
        // Inside the timing, so work still queued after the step counts towards the frame. The
        // registration uses real time because rendering done on other threads would be missing
        // from this thread's CPU time.
        renderer.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReportStats(state, renderer.Stats());
}
BENCHMARK(BM_DemoFrameWith1000InstancedCubes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

std::shared_ptr<Material> MakeMaterial(const char* shader, const char* name, Color color) {
    auto material = std::make_shared<Material>(shader);
    material->SetName(name);
    material->SetMainColor(color);
    return material;
}

// White all over, with alpha falling in a straight line from the centre to zero at the rim. Pixel
// (16, 16) lies 0.044 from the centre and gets alpha 0.956. The corner (0, 0) lies 1.37 away,
// where the difference is negative and the clamp holds it at 0.
std::shared_ptr<Texture> SoftDisc() {
    constexpr int SIZE = 32;
    auto texture = std::make_shared<Texture>(SIZE, SIZE, Colors::Clear);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Half a pixel is added to sample pixel centres, which keeps the disc symmetrical: x =
            // 0 gives -0.969 and x = 31 gives 0.969.
            const float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, Clamp01(1.0f - std::sqrt(dx * dx + dy * dy))});
        }
    }
    return texture;
}

// Positions, shades and sizes come from one shared sequence of random numbers, so adding, dropping
// or moving a draw changes what is placed after it, and with it the figures being compared.
void BuildBusyScene(World& world) {
    Random& random = Random::Shared();
    auto sky = std::make_shared<Material>("Sky");
    RenderSettings::Current().skybox = sky;
    RenderSettings::Current().fog = true;

    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3{0.0f, 2.0f, -12.0f});
    cameraObject.AddComponent<Camera>().SetClipPlanes(0.3f, 300.0f);

    // Meshes are created once and passed by shared pointer to the objects that use them. A
    // separate mesh per part would take away the sharing that lets equal parts be drawn together.
    auto box = Mesh::Box();
    auto capsule = Mesh::Capsule(0.3f, 1.2f, 12, 4);
    auto sphere = Mesh::Sphere(0.25f, 12, 8);
    auto limb = Mesh::Cylinder(0.12f, 0.7f, 8);
    auto bullet = Mesh::Sphere(0.08f, 8, 6);
    auto ground = Mesh::Plane(200.0f, 20);

    const std::shared_ptr<Material> suits[3] = {MakeMaterial("Lit", "Suit Red", Color{0.9f, 0.2f, 0.2f, 1}),
                                                MakeMaterial("Lit", "Suit Blue", Color{0.2f, 0.4f, 0.9f, 1}),
                                                MakeMaterial("Lit", "Suit Gold", Color{0.9f, 0.7f, 0.2f, 1})};
    auto skin = MakeMaterial("Lit", "Skin", Color{0.95f, 0.8f, 0.65f, 1});
    auto ragdollSuit = MakeMaterial("Lit", "Ragdoll", Color{0.5f, 0.5f, 0.55f, 1});
    auto projectileMaterial = MakeMaterial("Unlit", "Projectile", Color{1.0f, 0.95f, 0.4f, 1});
    auto groundMaterial = MakeMaterial("Lit", "Island", Color{0.4f, 0.7f, 0.35f, 1});

    SceneObject& island = world.CreateObject("Island");
    island.GetTransform().SetPosition(Vector3{0.0f, -20.0f, 60.0f});
    island.AddComponent<MeshRenderer>(ground, groundMaterial);

    // Hangs a child object with its own renderer on the parent. The returned renderer lets the
    // caller change its material or reach the part's transform, as is done for the pack below.
    auto addPart = [&](SceneObject& parent, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& material, Vector3 local) -> MeshRenderer& {
        SceneObject& part = world.CreateObject("Part", &parent);
        part.GetTransform().SetLocalPosition(local);
        return part.AddComponent<MeshRenderer>(mesh, material);
    };
    // Makes eleven parts: body, head and pack, then four limbs on either side. With 60 enemies and
    // 20 ragdolls that comes to 880 renderers.
    auto addCharacter = [&](const Vector3& at, const std::shared_ptr<Material>& suit, bool ownMaterial) {
        SceneObject& root = world.CreateObject("Character");
        root.GetTransform().SetPosition(at);
        MeshRenderer& body = addPart(root, capsule, suit, Vector3{0.0f, 0.0f, 0.0f});
        // GetMaterial gives this renderer a material of its own, so the white does not spread to
        // other characters in the same suit. The price is that this body no longer shares a
        // material with theirs.
        if (ownMaterial) body.GetMaterial().SetMainColor(Colors::White);  // a hit flash
        addPart(root, sphere, skin, Vector3{0.0f, 0.9f, 0.0f});
        addPart(root, box, suit, Vector3{0.0f, 0.3f, -0.25f})
            .Owner()
            .GetTransform()
            .SetLocalScale(Vector3{0.4f, 0.5f, 0.2f});  // parachute pack
        for (int side = -1; side <= 1; side += 2) {
            addPart(root, limb, suit, Vector3{0.35f * side, 0.3f, 0.0f});   // upper arm
            addPart(root, limb, skin, Vector3{0.6f * side, 0.3f, 0.0f});    // forearm
            addPart(root, limb, suit, Vector3{0.15f * side, -0.8f, 0.0f});  // thigh
            addPart(root, limb, suit, Vector3{0.15f * side, -1.4f, 0.0f});  // shin
        }
    };
    for (int i = 0; i < 60; ++i) {
        // Braces make the three draws happen from left to right. As arguments in parentheses their
        // order would be up to the compiler, and the layout could differ between builds.
        const Vector3 at{random.Range(-12.0f, 12.0f), random.Range(-8.0f, 12.0f), random.Range(5.0f, 60.0f)};
        // Twenty enemies wear each suit. The ten with i divisible by 6 also have i % 3 equal to 0,
        // so the flashing bodies all belong to red suits.
        addCharacter(at, suits[i % 3], i % 6 == 0);
    }
    for (int i = 0; i < 20; ++i) {
        const Vector3 at{random.Range(-10.0f, 10.0f), random.Range(-12.0f, -6.0f),
                         random.Range(10.0f, 50.0f)};
        addCharacter(at, ragdollSuit, false);
    }
    for (int i = 0; i < 300; ++i) {
        SceneObject& projectile = world.CreateObject("Projectile");
        projectile.GetTransform().SetPosition(
            Vector3{random.Range(-8.0f, 8.0f), random.Range(-6.0f, 8.0f), random.Range(0.0f, 40.0f)});
        projectile.AddComponent<MeshRenderer>(bullet, projectileMaterial);
    }
    auto cloud = SoftDisc();
    for (int i = 0; i < 200; ++i) {
        SceneObject& object = world.CreateObject("Cloud");
        object.GetTransform().SetPosition(
            Vector3{random.Range(-40.0f, 40.0f), random.Range(-15.0f, 25.0f), random.Range(20.0f, 150.0f)});
        const float shade = random.Range(0.85f, 1.0f);
        auto& sprite = object.AddComponent<SpriteRenderer>(cloud, Color{shade, shade, shade, 0.8f});
        sprite.SetSize(Vector2{random.Range(6.0f, 14.0f), random.Range(3.0f, 6.0f)});
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject& sparks = world.CreateObject("Sparks");
        sparks.GetTransform().SetPosition(Vector3{-6.0f + 4.0f * i, 0.0f, 15.0f});
        auto& particles = sparks.AddComponent<ParticleSystem>();
        // At 40 particles a second and a lifetime of 1 s, an emitter levels out at about 40 live
        // particles, 160 over the four.
        particles.rateOverTime = 40.0f;
        particles.startSize = 0.3f;
        particles.startColor = Color{1.0f, 0.7f, 0.3f, 1.0f};
    }
}

void BM_BusyGameplayFrame(benchmark::State& state) {
    const bench::OffscreenGl gl(state, WIDTH, HEIGHT);
    if (!gl.IsOpen()) return;
    World world(WorldOptions{.seed = 3, .headless = false});
    RenderSystem& renderer = gl.AddRenderer(world);
    BuildBusyScene(world);
    // Uploads, shader warm-up, and particle effects grown to their steady size (a lifetime is 1 s).
    for (int i = 0; i < 150; ++i) world.StepFixed(1);
    if (!gl.RendererStarted(renderer)) return;
    uint64_t allocations = 0;
    // Whole frames, so the particles move and their meshes are rebuilt and sent each time.
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCounter::Count();
        world.StepFixed(1);
        // The count stops before Finish, so it covers the step alone, while the time covers both.
        allocations += bench::AllocationCounter::Count() - before;
        renderer.Finish();
    }
    // The divisor is at least 1, which avoids dividing by zero when no iteration has run.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    ReportStats(state, renderer.Stats());
}
BENCHMARK(BM_BusyGameplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// A shoot-phase frame of a level, made of the game's own components and stepped headless
// at 1/60 s: 60 living enemies (skinned standard humanoids playing a fall clip, a ragdoll
// rig whose bone bodies are the enemy's hit zones, homing in slowly on the player),
// 20 enemies already shot (their ragdolls loose, drifting in view), 300 pooled bullets
// thrown at the enemies and topped up as they land or expire, and 200 pooled clouds
// rising past, topped up as they fade. The game's layer matrix applies. The argument
// says whether the bullets' bodies are kinematic (moved along by the bullet each step)
// or dynamic (launched once and flown by the physics).
//
// The enemies are tough enough to survive every bullet, so the counts stay steady: the
// frames measured are those of a running shoot phase after the warm-up, with hits,
// pool takes and returns, clouds growing and shrinking, and corpses tumbling.
//
// Figures over the measured frames: p50, p99 and mean of the frame's simulation time in
// ms, heap allocations per frame through operator new and through Bullet's allocator
// (mean and max), and how many frames allocated at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BulletAllocationCounter.h"
#include "FrameStats.h"
#include "content/characters/HumanoidMeshBuilder.h"
#include "content/scenes/GameLayers.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "player/HitData.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Lifetime.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "world/Cloud.h"
#include "world/Enemy.h"
#include "world/EnemyAnimatorController.h"
#include "world/RagdollControl.h"

using namespace engine;

namespace {

constexpr int ENEMIES = 60;
constexpr int RAGDOLLS = 20;
constexpr int PROJECTILES = 300;
constexpr int CLOUDS = 200;
constexpr double FRAME = 1.0 / 60.0;
constexpr int WARM_UP_FRAMES = 300;
constexpr int MEASURED_FRAMES = 900;

// Free fall, spread-eagle: every bone sways a few degrees, out of step with its parent.
std::shared_ptr<AnimationClip> FallClip() {
    auto clip = std::make_shared<AnimationClip>("Fall");
    clip->SetLength(1.6f);
    int index = 0;
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        const std::string& path = HumanoidSkeleton::Path(info.bone);
        const float offset = 0.9f * static_cast<float>(index++);
        for (int key = 0; key <= 4; ++key) {
            const float sway = 6.0f * std::sin(static_cast<float>(key) * 0.5f * PI + offset);
            clip->AddEulerKey(path, static_cast<float>(key) * 0.4f, {sway, -0.5f * sway, 0.3f * sway});
        }
    }
    return clip;
}

std::shared_ptr<const AnimatorController> EnemyController() {
    auto controller = std::make_shared<AnimatorController>("Enemy");
    controller->AddFloat(freefall::EnemyAnimatorController::FALL_SPEED, 1.0f);
    AnimatorLayer& base = controller->BaseLayer();
    base.AddState("Fall", FallClip());
    base.states.front().speedParameter = freefall::EnemyAnimatorController::FALL_SPEED;
    return controller;
}

// The enemy: a root that homes in (its own kinematic body), and under it the model that
// grows in, holding the animator, the skin and the skeleton with the ragdoll's bodies,
// each bone body one hit zone.
SceneObject& EnemyTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("Enemy");
    root.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& zones = root.AddComponent<freefall::Hitboxes>();

    SceneObject& model = world.CreateObject("Model", &root);
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, model);
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(EnemyController());
    model.AddComponent<SkinnedMeshRenderer>(
        freefall::HumanoidMeshBuilder::Build(), std::make_shared<Material>(),
        SkinnedMeshRenderer::BonesOf(skeleton), skeleton.Bone(HumanoidBone::Hips));
    const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table();
    RagdollRig* rig =
        RagdollBuilder::Build(model, table, RagdollBuildOptions{.layer = freefall::GameLayers::HITBOX});
    auto& ragdoll = model.AddComponent<freefall::RagdollControl>();
    // Everything falls together in a shoot phase: a corpse tumbles where it was shot.
    ragdoll._useGravity = false;
    if (rig != nullptr) {
        for (const Ref<Rigidbody>& body : rig->bodies) {
            auto& zone = body->Owner().AddComponent<freefall::Hitbox>();
            zone._isCritical = &body->Owner() == skeleton.Bone(HumanoidBone::Head);
            zones._hitboxes.emplace_back(&zone);
        }
    }

    auto& look = root.AddComponent<freefall::EnemyAnimatorController>();
    look._animator = &animator;
    look._fallSpeedBounds = {0.8f, 1.2f};
    look._ragdollControl = &ragdoll;
    look._renderers.emplace_back(model.GetComponent<SkinnedMeshRenderer>());

    auto& enemy = root.AddComponent<freefall::Enemy>();
    enemy._hitboxes = &zones;
    enemy._scaleTransform = &model;
    enemy._visibilityRenderer = model.GetComponent<SkinnedMeshRenderer>();
    enemy._animatorController = &look;
    enemy._gravityForceBounds = {0.2f, 0.5f};
    // Every bullet lands without killing: the phase keeps its 60 living enemies.
    enemy._maxHealth = 1e12f;
    return root;
}

SceneObject& BulletTemplate(World& world, bool kinematic) {
    SceneObject& bullet = world.CreateTemplate("Bullet");
    bullet.SetLayer(freefall::GameLayers::PROJECTILE);
    auto& body = bullet.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetKinematic(kinematic);
    bullet.AddComponent<SphereCollider>(0.05f).SetTrigger(true);
    bullet.AddComponent<freefall::Projectile>()._initialSpeed = 40.0f;
    bullet.AddComponent<freefall::Lifetime>()._lifetime = 1.5f;
    return bullet;
}

SceneObject& CloudTemplate(World& world) {
    SceneObject& cloud = world.CreateTemplate("Cloud");
    cloud.SetLayer(freefall::GameLayers::CLOUD);
    cloud.AddComponent<SphereCollider>(2.0f).SetTrigger(true);
    SceneObject& random = world.CreateObject("Random", &cloud);
    SceneObject& visual = world.CreateObject("Visual", &random);
    auto material = std::make_shared<Material>();
    visual.AddComponent<MeshRenderer>(Mesh::Sphere(1.0f, 12, 8), material);
    auto& component = cloud.AddComponent<freefall::Cloud>();
    component._scaleRandomTransform = &random;
    component._visual = &visual;
    component._cloudMaterial = material;
    return cloud;
}

Vector3 EnemyPlace(int i) {
    return {static_cast<float>(i % 10) * 2.4f - 11.0f, static_cast<float>(i / 10 % 4) * 3.0f - 5.0f,
            18.0f + static_cast<float>(i / 40) * 4.0f};
}

// Keeps the bullets and the clouds topped up at the start of every physics step.
class Feeder : public Component {
public:
    SceneObject* bullet = nullptr;
    SceneObject* cloud = nullptr;
    std::vector<Ref<Collider>> ignore;
    Random random{7};

protected:
    void OnPhysicsStep() override {
        freefall::Pool& pool = *freefall::Pool::Instance();
        for (int alive = Alive(pool, *bullet); alive < PROJECTILES; ++alive) {
            const Vector3 from{random.Range(-3.0f, 3.0f), random.Range(-2.0f, 2.0f), -2.0f};
            const Vector3 to{random.Range(-12.0f, 12.0f), random.Range(-5.0f, 5.0f), 20.0f};
            SceneObject* copy = pool.Create(*bullet, from, LookRotation(to - from));
            copy->GetComponent<freefall::Projectile>()->Launch(4.0f, ignore, nullptr);
        }
        for (int alive = Alive(pool, *cloud); alive < CLOUDS; ++alive) {
            const Vector3 at{random.Range(-60.0f, 60.0f), random.Range(-80.0f, 0.0f),
                             random.Range(10.0f, 90.0f)};
            pool.Create(*cloud, at, IDENTITY_ROTATION);
        }
    }

private:
    static int Alive(freefall::Pool& pool, SceneObject& pattern) {
        const freefall::Pool::PoolData* data = pool.FindPool(pattern);
        return data != nullptr ? static_cast<int>(data->Alive.size()) : 0;
    }
};

struct ShootPhase {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    std::vector<freefall::Enemy*> enemies;
    SceneObject* enemyTemplate = nullptr;
    SceneObject* bulletTemplate = nullptr;
    SceneObject* cloudTemplate = nullptr;

    explicit ShootPhase(bool kinematicBullets) {
        freefall::GameLayers::Apply(world);
        freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
        SceneObject& camera = world.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.GetTransform().SetPosition({0.0f, 0.0f, -12.0f});

        SceneObject& playerObject = world.CreateObject("Player");
        playerObject.SetActive(false);
        auto& player = playerObject.AddComponent<freefall::Player>();
        player._maxHealth = 1e12f;
        playerObject.SetActive(true);
        SceneObject& levelObject = world.CreateObject("Level");
        levelObject.SetActive(false);
        levelObject.AddComponent<freefall::LevelInfo>()._player = &player;
        levelObject.SetActive(true);

        enemyTemplate = &EnemyTemplate(world);
        bulletTemplate = &BulletTemplate(world, kinematicBullets);
        cloudTemplate = &CloudTemplate(world);
        pool.PrewarmPool(*enemyTemplate, ENEMIES + RAGDOLLS);
        pool.PrewarmPool(*bulletTemplate, PROJECTILES + 64);
        pool.PrewarmPool(*cloudTemplate, CLOUDS + 16);
        for (int i = 0; i < ENEMIES + RAGDOLLS; ++i) {
            SceneObject* copy = pool.Create(*enemyTemplate, EnemyPlace(i), IDENTITY_ROTATION);
            enemies.push_back(copy->GetComponent<freefall::Enemy>());
        }
        auto& feeder = world.CreateObject("Feeder").AddComponent<Feeder>();
        feeder.bullet = bulletTemplate;
        feeder.cloud = cloudTemplate;

        // Grown in, then the front row's last 20 are shot dead.
        world.StepFixed(180);
        for (int i = ENEMIES; i < ENEMIES + RAGDOLLS; ++i) {
            freefall::Enemy& enemy = *enemies[static_cast<size_t>(i)];
            enemy.Hit(freefall::HitData(enemy.MidPosition(), 2e12f, 3.0f));
        }
        world.StepFixed(WARM_UP_FRAMES);
    }

    int Alive(const SceneObject& pattern) {
        const freefall::Pool::PoolData* data = freefall::Pool::Instance()->FindPool(pattern);
        return data != nullptr ? static_cast<int>(data->Alive.size()) : 0;
    }
    int Corpses() const {
        return static_cast<int>(std::count_if(
            enemies.begin(), enemies.end(),
            [](const freefall::Enemy* enemy) { return enemy->IsDead() && enemy->Owner().ActiveSelf(); }));
    }
};

// One measured frame, apart so that profilers can single the measured frames out.
[[gnu::noinline]] void MeasuredFrame(World& world) {
    world.StepFixed(1);
}

using bench::Mean;
using bench::Percentile;

void ShootPhaseFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bench::BulletAllocationCounter::Install();
    std::vector<double> frameMs, allocations, bulletAllocations;
    for (auto _ : state) {
        ShootPhase phase(state.range(0) != 0);
        const int killsBefore = freefall::LevelInfo::Instance()->Kills;
        frameMs.clear();
        allocations.clear();
        bulletAllocations.clear();
        double seconds = 0.0;
        for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
            const uint64_t allocationsBefore = bench::AllocationCounter::Count();
            const uint64_t bulletBefore = bench::BulletAllocationCounter::Count();
            const Clock::time_point start = Clock::now();
            MeasuredFrame(phase.world);
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            allocations.push_back(static_cast<double>(bench::AllocationCounter::Count() - allocationsBefore));
            bulletAllocations.push_back(
                static_cast<double>(bench::BulletAllocationCounter::Count() - bulletBefore));
            frameMs.push_back(elapsed * 1e3);
            seconds += elapsed;
        }
        state.SetIterationTime(seconds);
        state.counters["enemies_alive"] = phase.Alive(*phase.enemyTemplate) - phase.Corpses();
        state.counters["ragdolls"] = phase.Corpses();
        state.counters["bullets"] = phase.Alive(*phase.bulletTemplate);
        state.counters["clouds"] = phase.Alive(*phase.cloudTemplate);
        state.counters["kills_while_measured"] = freefall::LevelInfo::Instance()->Kills - killsBefore;
    }
    state.counters["p50_ms"] = Percentile(frameMs, 0.50);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["mean_ms"] = Mean(frameMs);
    state.counters["allocs_mean"] = Mean(allocations);
    state.counters["allocs_max"] = *std::max_element(allocations.begin(), allocations.end());
    state.counters["frames_allocating"] = static_cast<double>(
        std::count_if(allocations.begin(), allocations.end(), [](double n) { return n > 0.0; }));
    state.counters["bullet_allocs_mean"] = Mean(bulletAllocations);
    state.counters["bullet_allocs_max"] =
        *std::max_element(bulletAllocations.begin(), bulletAllocations.end());
}

}  // namespace

BENCHMARK(ShootPhaseFrame)
    ->Name("World/ShootPhaseFrame")
    ->ArgName("kinematic")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The player's aiming and shooting in a busy shoot phase, stepped headless at one physics
// step per frame: the reticle's sight searched every step against 60 enemies' hit zones,
// the gun firing at its target, and 300 live bullets flying through the enemies (topped
// up as they land or expire), with the contacts that damage zones and return bullets to
// the pool. Each iteration is one physics step; heap allocations per step are counted.
// The second run steps the same bodies with none of the game's parts (plain bodies
// thrown again when they pass the enemies), so the difference is what aiming and
// shooting themselves cost. The game's layer matrix applies (bullets never meet
// bullets); the argument says whether the bullets' bodies are kinematic (moved along
// each step) or dynamic (launched once).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "content/scenes/GameLayers.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "foundation/Pool.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Lifetime.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/Shoot.h"
#include "player/Weapon.h"

using namespace engine;

namespace {

constexpr int ENEMIES = 60;
constexpr int ZONES_PER_ENEMY = 6;
constexpr int BULLETS = 300;

// Without the game's parts: the same bodies, each thrown again once it has flown past.
class PlainThrower : public Component {
public:
    std::vector<Ref<Rigidbody>> bodies;
    Random random{3};

protected:
    void OnPhysicsStep() override {
        const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
        for (const Ref<Rigidbody>& each : bodies) {
            Rigidbody* body = each.Get();
            if (body->GetTransform().Position().z < 32.0f) {
                if (body->IsKinematic())
                    body->MovePosition(body->GetTransform().Position() + Vec3::Forward * (30.0f * step));
                continue;
            }
            const Vector3 from{random.Range(-12.0f, 12.0f), random.Range(-2.0f, 8.0f), 0.0f};
            const Vector3 to{random.Range(-12.0f, 12.0f), random.Range(-2.0f, 8.0f), 30.0f};
            body->GetTransform().SetPosition(from);
            body->SetVelocity(Normalized(to - from) * 30.0f);
        }
    }
};

// Keeps BULLETS in the air: each physics step, the bullets that landed are thrown again
// from a line behind the player towards the enemies.
class BulletFeeder : public Component {
public:
    Ref<SceneObject> bullet;
    std::vector<Ref<Collider>> ignore;
    Random random{3};

protected:
    void OnPhysicsStep() override {
        freefall::Pool* pool = freefall::Pool::Instance();
        const freefall::Pool::PoolData* data = pool->FindPool(*bullet);
        int alive = data != nullptr ? static_cast<int>(data->Alive.size()) : 0;
        for (; alive < BULLETS; ++alive) {
            const Vector3 from{random.Range(-12.0f, 12.0f), random.Range(-2.0f, 8.0f), 0.0f};
            const Vector3 to{random.Range(-12.0f, 12.0f), random.Range(-2.0f, 8.0f), 30.0f};
            SceneObject* copy = pool->Create(*bullet, from, LookRotation(to - from));
            copy->GetComponent<freefall::Projectile>()->Launch(4.0f, ignore, nullptr);
        }
    }
};

void AddEnemy(World& world, int index, bool game) {
    SceneObject& root = world.CreateObject("Enemy");
    root.GetTransform().SetPosition({-11.0f + 2.2f * static_cast<float>(index % 10),
                                     static_cast<float>(index / 10) * 1.4f - 1.0f, 30.0f});
    for (int zone = 0; zone < ZONES_PER_ENEMY; ++zone) {
        SceneObject& bone = world.CreateObject("Zone", &root);
        bone.GetTransform().SetLocalPosition(
            {0.25f * static_cast<float>(zone % 2) - 0.125f, 0.3f * static_cast<float>(zone / 2), 0.0f});
        bone.AddComponent<Rigidbody>().SetKinematic(true);
        bone.AddComponent<SphereCollider>(0.18f);
        if (game) {
            bone.AddComponent<freefall::Hitbox>();
        } else {
            bone.SetLayer(freefall::Hitbox::HitboxLayer);
            bone.GetComponent<SphereCollider>()->SetTrigger(true);
        }
    }
    if (!game) return;
    auto& zones = root.AddComponent<freefall::Hitboxes>();
    zones.OnHit.Add([](const freefall::HitData&) {});
    world.StepFixed(1);
    zones.SetIsEnabled(true);
}

void ReportSteps(benchmark::State& state, World& world) {
    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) world.StepFixed(1);
    const uint64_t allocations = bench::AllocationCounter::Count() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void AimShootAndBullets(benchmark::State& state) {
    const bool kinematic = state.range(0) != 0;
    // One frame per physics step.
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = Time::PHYSICS_STEP});
    freefall::GameLayers::Apply(world);
    world.CreateObject("Pool").AddComponent<freefall::Pool>();
    world.CreateObject("Camera").AddComponent<Camera>();
    world.CreateObject("Pointer").AddComponent<InputUtils::World>();
    for (int i = 0; i < ENEMIES; ++i) AddEnemy(world, i, true);

    SceneObject& bullet = world.CreateTemplate("Bullet");
    bullet.SetLayer(freefall::GameLayers::PROJECTILE);
    bullet.AddComponent<Rigidbody>().SetUseGravity(false);
    bullet.GetComponent<Rigidbody>()->SetKinematic(kinematic);
    bullet.AddComponent<SphereCollider>(0.05f).SetTrigger(true);
    bullet.AddComponent<freefall::Projectile>()._initialSpeed = 30.0f;
    bullet.AddComponent<freefall::Lifetime>()._lifetime = 2.0f;

    SceneObject& rig = world.CreateObject("Rig");
    // The sight rests on a zone of the second row.
    rig.GetTransform().SetPosition({0.125f / 3.0f, 1.0f / 3.0f, 10.0f});
    auto& aim = world.CreateObject("Reticle", &rig).AddComponent<freefall::Aim>();
    aim._aimMask = 1u << freefall::Hitbox::HitboxLayer;
    aim._clampXratioed = AnimationCurve::Constant(0.0f, 4.0f, 4.0f);
    aim._clampY = {-2.0f, 2.0f};

    SceneObject& playerObject = world.CreateObject("Player");
    playerObject.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
    auto& player = playerObject.AddComponent<freefall::Player>();
    player._aim = aim;
    SceneObject& gunObject = world.CreateObject("Gun", &playerObject);
    auto& gun = gunObject.AddComponent<freefall::Shoot>();
    gun._player = player;
    gun._cannonMouth = gunObject;
    auto weapon = std::make_shared<freefall::Weapon>();
    weapon->_firerate = 10.0f;
    weapon->SetProjectile(&bullet);
    gun._weapon = weapon;
    player._shoot = gun;

    auto& feeder = world.CreateObject("Feeder").AddComponent<BulletFeeder>();
    feeder.bullet = bullet;
    freefall::Pool::Instance()->PrewarmPool(bullet, BULLETS + 32);
    player.SetState(freefall::Player::EState::Aiming);
    world.StepFixed(200);  // fill the pools, the lists and the task pool

    ReportSteps(state, world);
    state.counters["on_target"] = aim.HasTarget() ? 1.0 : 0.0;
}

void PhysicsAlone(benchmark::State& state) {
    const bool kinematic = state.range(0) != 0;
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = Time::PHYSICS_STEP});
    freefall::GameLayers::Apply(world);
    for (int i = 0; i < ENEMIES; ++i) AddEnemy(world, i, false);
    auto& thrower = world.CreateObject("Thrower").AddComponent<PlainThrower>();
    for (int i = 0; i < BULLETS; ++i) {
        SceneObject& bullet = world.CreateObject("Bullet");
        bullet.SetLayer(freefall::GameLayers::PROJECTILE);
        bullet.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});  // thrown at the first step
        auto& body = bullet.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetKinematic(kinematic);
        bullet.AddComponent<SphereCollider>(0.05f).SetTrigger(true);
        thrower.bodies.push_back(Ref<Rigidbody>(body));
    }
    world.StepFixed(200);
    ReportSteps(state, world);
}

}  // namespace

BENCHMARK(AimShootAndBullets)
    ->Name("Player/AimShoot300Bullets60Enemies")
    ->ArgName("kinematic")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsAlone)
    ->Name("Player/SameBodiesPhysicsAlone")
    ->ArgName("kinematic")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

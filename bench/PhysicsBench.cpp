// 500 falling bodies stepped through the engine against the same bodies in a bare
// Bullet world, 1,000 raycasts through the engine's query layer, and a pooled
// projectile (a trigger sphere on a kinematic body) taken from and handed back to the Pool.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BulletAllocationCounter.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/Pool.h"

using namespace engine;

namespace {

constexpr int BODY_COUNT = 500;
constexpr int STEPS = 100;  // 2 game seconds: falling, landing and piling up

// Stacks the bodies in layers of 10 by 10, 1.1 apart sideways and 1.2 in height, so bodies one
// unit across start without touching. Body 234 has column 4, row 3 and layer 2, giving x = -0.6, y
// = 3.4, z = -1.7.
Vector3 BodyPosition(int i) {
    return {static_cast<float>(i % 10) * 1.1f - 5.0f, 1.0f + static_cast<float>(i / 100) * 1.2f,
            static_cast<float>((i / 10) % 10) * 1.1f - 5.0f};
}

void BuildEngineScene(World& world) {
    SceneObject& ground = world.CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    // The box is one unit thick and centred at y = -0.5, so its top lies at y = 0. The lowest
    // bodies, centred at y = 1, fall half a unit before they land.
    ground.AddComponent<BoxCollider>(Vector3{200.0f, 1.0f, 200.0f});
    for (int i = 0; i < BODY_COUNT; ++i) {
        SceneObject& body = world.CreateObject("body");
        body.GetTransform().SetPosition(BodyPosition(i));
        body.AddComponent<Rigidbody>();
        if (i % 2 == 0) {
            body.AddComponent<SphereCollider>(0.5f);
        } else {
            body.AddComponent<BoxCollider>(Vector3{1.0f});
        }
    }
}

// Member order matters: the world is given pointers to the four members above it, which must be
// built before it and outlive it. The shapes and objects follow, so the objects are destroyed
// first, while their shapes still exist.
struct RawBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100.0f, 0.5f, 100.0f)};
    btSphereShape sphere{0.5f};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawBullet() {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        for (int i = 0; i < BODY_COUNT; ++i) {
            btCollisionShape* shape = i % 2 == 0 ? static_cast<btCollisionShape*>(&sphere) : &box;
            btVector3 inertia;
            // Fills in the inertia for a mass of 1. Left at zero, it would keep Bullet from
            // turning the body.
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const Vector3 p = BodyPosition(i);
            // Set before the body is added, because Bullet computes the broadphase box from this
            // transform when adding.
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Bullet multiplies the spin by (1 - damping) to the power of the time step. This
            // value turns that into exp(-0.05 * dt), so damping alone leaves about 90% of the spin
            // after 2 seconds. Linear speed is not damped.
            body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
    }
    // The world keeps plain pointers to the objects, and the vector is destroyed before the world.
    // Without this removal the world's own destructor would reach freed objects.
    ~RawBullet() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
};

// Builds a new world for each iteration, because a pile that has already landed is a different
// load. Building, the first step and destruction stay outside the timing.
void BM_PhysicsEngineWorld500Bodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world =
            std::make_unique<World>(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
        BuildEngineScene(*world);
        world->StepFixed(1);  // joins the bodies to the simulation
        state.ResumeTiming();
        world->StepFixed(STEPS);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = STEPS;
}
BENCHMARK(BM_PhysicsEngineWorld500Bodies)->Unit(benchmark::kMillisecond);

void BM_PhysicsRawBullet500Bodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawBullet>();
        // Zero substeps makes Bullet advance by exactly the time passed in, as one step with no
        // remainder carried over. This untimed step matches the one the engine benchmark takes
        // before its timing starts.
        raw->world.stepSimulation(0.02f, 0, 0.02f);
        state.ResumeTiming();
        for (int i = 0; i < STEPS; ++i) raw->world.stepSimulation(0.02f, 0, 0.02f);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = STEPS;
}
BENCHMARK(BM_PhysicsRawBullet500Bodies)->Unit(benchmark::kMillisecond);

// Argument 1: every query first syncs moved transforms (the default); 0: it does not.
void BM_PhysicsRaycast1000(benchmark::State& state) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    BuildEngineScene(world);
    world.StepSeconds(2.0);
    PhysicsSystem::Of(world).SetAutoSyncTransforms(state.range(0) != 0);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < 1000; ++i) {
            // A grid of 40 columns by 25 rows: x runs from -6 to 5.7 and z from -6 to 6. Rays
            // reach from y = 20 down to -30, past the ground's top at 0, so a ray that misses the
            // bodies can still meet the ground.
            const Vector3 origin{static_cast<float>(i % 40) * 0.3f - 6.0f, 20.0f,
                                 static_cast<float>(i / 40) * 0.5f - 6.0f};
            RaycastHit hit;
            if (Physics::Raycast(world, origin, Vec3::Down, 50.0f, hit)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PhysicsRaycast1000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Take and return of a copy whose body joins the simulation in between, a physics
// step now and then (outside the timing) as in a level.
void BM_PoolTakeReturnWithBody(benchmark::State& state) {
    bench::BulletAllocationCounter::Install();
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    SceneObject& projectile = world.CreateTemplate("Projectile");
    projectile.AddComponent<Rigidbody>().SetKinematic(true);
    projectile.AddComponent<SphereCollider>(0.15f).SetTrigger(true);
    // Other colliders spread over the level, as Bullet's tree would hold them in a game.
    for (int i = 0; i < 200; ++i) {
        SceneObject& other = world.CreateObject("other");
        other.GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f});
        other.AddComponent<SphereCollider>(0.5f);
    }
    pool.PrewarmPool(projectile, 16);
    world.StepFixed(2);
    // Sends 64 pairs through the pool before anything is counted, with a step in between so the
    // copy's body enters the simulation. Growth in these rounds stays out of the result.
    for (int i = 0; i < 64; ++i) {
        SceneObject* copy = pool.Create(projectile, {0.0f, 5.0f, 0.0f}, IDENTITY_ROTATION);
        world.StepFixed(1);
        pool.Remove(*copy, projectile);
    }
    world.StepFixed(1);

    constexpr int PAIRS_PER_STEP = 16;
    uint64_t allocations = 0, bulletAllocations = 0;
    int pairs = 0;
    for (auto _ : state) {
        // Counts are read around one pair and summed, so allocations made by the world step
        // further down are not included.
        const uint64_t before = bench::AllocationCounter::Count();
        const uint64_t bulletBefore = bench::BulletAllocationCounter::Count();
        SceneObject* copy =
            pool.Create(projectile, {static_cast<float>(pairs), 5.0f, 0.0f}, IDENTITY_ROTATION);
        // Reading the body brings it into the simulation, as the next physics step would.
        benchmark::DoNotOptimize(copy->GetComponent<Rigidbody>()->Velocity());
        pool.Remove(*copy, projectile);
        allocations += bench::AllocationCounter::Count() - before;
        bulletAllocations += bench::BulletAllocationCounter::Count() - bulletBefore;
        if (++pairs == PAIRS_PER_STEP) {
            pairs = 0;
            state.PauseTiming();
            world.StepFixed(1);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["bullet_allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(bulletAllocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PoolTakeReturnWithBody);

}  // namespace

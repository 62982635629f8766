// The busiest frame of a level, built from engine primitives and stepped headless at
// 1/60 s: enemies (11-object hierarchies on a kinematic capsule, moved by one updating
// component), projectiles (trigger spheres on kinematic bodies moved every physics step,
// taken from and handed back to the Pool), ragdolls (11 dynamic bodies joined by
// cone-twist and hinge joints) and drifting clouds. Counts are multiplied by the
// benchmark's argument.
//
// Figures per frame of simulation: p50 and p99 in ms, heap allocations through
// operator new and through Bullet's allocator (mean and max),
// and the engine's time over a bare Bullet world holding the same bodies, moved the
// same way and stepped at the same physics steps.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BulletAllocationCounter.h"
#include "FrameStats.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/Pool.h"

using namespace engine;

namespace {

constexpr int ENEMIES = 60;
constexpr int PROJECTILES = 300;
constexpr int RAGDOLLS = 20;
constexpr int CLOUDS = 200;
constexpr int ENEMY_PARTS = 10;  // objects under each enemy's root
// Scales projectile moves in both scenes and sets the raw world's step length. EngineScene passes
// just the frame length to the engine, so this has to equal the engine's own physics step for the
// two worlds to stay comparable.
constexpr float PHYSICS_STEP = 0.02f;
constexpr int PROJECTILE_STEPS = 50;  // a projectile flies one game second, then goes back to the pool
constexpr float PROJECTILE_SPEED = 30.0f;
constexpr double FRAME = 1.0 / 60.0;
// Three game seconds, or 150 physics steps of 0.02 s. The staggered first generation of
// projectiles is gone after 50 steps, so launches and returns are steady before measuring starts.
constexpr int WARM_UP_FRAMES = 180;
// Ten game seconds; with 600 samples the p99 rests on about the six slowest frames.
constexpr int MEASURED_FRAMES = 600;

// Everything moves along closed formulas of time and index, so the engine scene and the
// bare Bullet world place their bodies identically.
Vector3 EnemyPosition(int i, float seconds) {
    // Neighbouring indices are 0.7 rad apart on their circles, so the enemies do not move in
    // unison.
    const float angle = 0.5f * seconds + static_cast<float>(i) * 0.7f;
    // Integer division fills rows of ten. Enemy 23 gets row 2 * 6 = 12 and column 3 * 6 - 27 = -9,
    // so it circles around (-9, 1, 32) with radius 1.5.
    const float row = static_cast<float>(i / 10) * 6.0f;
    const float column = static_cast<float>(i % 10) * 6.0f - 27.0f;
    return {column + 1.5f * std::cos(angle), 1.0f, 20.0f + row + 1.5f * std::sin(angle)};
}

// A projectile leaves the line z = 0 towards the enemies; `lane` picks where and at what slant.
Vector3 ProjectileStart(int lane) {
    // Sixty start points one unit apart, x from -30 to 29; lane 61 starts at -29 like lane 1.
    return {static_cast<float>(lane % 60) - 30.0f, 1.0f, 0.0f};
}
Vector3 ProjectileVelocity(int lane) {
    // The remainder minus 3 runs from -3 to 3, giving slants of -0.3 to 0.3; lane 61 has remainder
    // 5 and slant 0.2. As 60 and 7 share no factor, a pair of start and slant repeats only after
    // 420 launches.
    const float slant = static_cast<float>(lane % 7 - 3) * 0.1f;
    // Normalizing first keeps the speed at 30 whatever the slant.
    return Normalized(Vector3{slant, 0.0f, 1.0f}) * PROJECTILE_SPEED;
}

// Ten ragdolls per row, 3 units apart. Each further row is 2.5 higher and 3 further back, and
// after four rows the depth starts over: row 4 hangs 10 units above row 0. Negative z keeps their
// start clear of the enemies and the projectiles' path.
Vector3 RagdollOrigin(int i) {
    return {static_cast<float>(i % 10) * 3.0f - 15.0f, 1.4f + static_cast<float>(i / 10) * 2.5f,
            -20.0f - static_cast<float>((i / 10) % 4) * 3.0f};
}

// One ragdoll part: where it sits relative to the ragdoll's origin, its box, its parent
// part (bones hang below it) and how it is joined to that parent.
struct Part {
    Vector3 offset;
    Vector3 size;
    // Must be smaller than the part's own index, because both builders look the parent up among
    // the parts already made.
    int parent;  // -1: the pelvis
    // True for a hinge (elbows and knees), false for a cone-twist joint; not read for the pelvis.
    bool hinge;
    // The joint's place, at the end nearest the parent: the left upper arm sits at x = -0.35 with
    // anchor 0.15, so its shoulder is at -0.2. A cone-twist part needs a non-zero anchor, since
    // BuildRagdoll normalizes it into the joint axis.
    Vector3 anchor;  // in the part's own frame
};
// Pelvis, spine, head, upper and lower arms, upper and lower legs.
const Part RAGDOLL_PARTS[] = {
    {{0.0f, 0.0f, 0.0f}, {0.4f, 0.2f, 0.25f}, -1, false, {}},
    {{0.0f, 0.35f, 0.0f}, {0.35f, 0.4f, 0.2f}, 0, false, {0.0f, -0.2f, 0.0f}},
    {{0.0f, 0.75f, 0.0f}, {0.22f, 0.22f, 0.22f}, 1, false, {0.0f, -0.15f, 0.0f}},
    {{-0.35f, 0.45f, 0.0f}, {0.3f, 0.1f, 0.1f}, 1, false, {0.15f, 0.0f, 0.0f}},
    {{-0.7f, 0.45f, 0.0f}, {0.3f, 0.09f, 0.09f}, 3, true, {0.15f, 0.0f, 0.0f}},
    {{0.35f, 0.45f, 0.0f}, {0.3f, 0.1f, 0.1f}, 1, false, {-0.15f, 0.0f, 0.0f}},
    {{0.7f, 0.45f, 0.0f}, {0.3f, 0.09f, 0.09f}, 5, true, {-0.15f, 0.0f, 0.0f}},
    {{-0.12f, -0.35f, 0.0f}, {0.13f, 0.4f, 0.13f}, 0, false, {0.0f, 0.2f, 0.0f}},
    {{-0.12f, -0.8f, 0.0f}, {0.11f, 0.4f, 0.11f}, 7, true, {0.0f, 0.2f, 0.0f}},
    {{0.12f, -0.35f, 0.0f}, {0.13f, 0.4f, 0.13f}, 0, false, {0.0f, 0.2f, 0.0f}},
    {{0.12f, -0.8f, 0.0f}, {0.11f, 0.4f, 0.11f}, 9, true, {0.0f, 0.2f, 0.0f}},
};
constexpr int PARTS = static_cast<int>(std::size(RAGDOLL_PARTS));

// ---- The engine scene ---------------------------------------------------------

class EnemyWalk : public Component {
public:
    int index = 0;

protected:
    void OnUpdate() override {
        // The position is computed afresh from game time rather than added to, so no error builds
        // up over a long run.
        GetTransform().SetPosition(EnemyPosition(index, static_cast<float>(GetWorld().GetTime().GameTime())));
    }
};

// Clouds have no body or collider and no counterpart in RawScene, so their update cost counts
// wholly as engine time in the ratio.
class CloudDrift : public Component {
protected:
    void OnUpdate() override { GetTransform().Translate({0.01f, 0.0f, 0.002f}, Transform::Space::World); }
};

// One pooled shot. Launcher fills in the fields after taking it from the Pool; it then moves
// itself each physics step until its steps run out and it hands itself back.
class Projectile : public Component {
public:
    // The template this copy came from, which the Pool needs to take it back.
    SceneObject* pattern = nullptr;
    Vector3 velocity{0.0f};
    int stepsLeft = 0;
    // Trigger enters of every projectile, to check that the scene does what it should.
    static inline int64_t hits = 0;

protected:
    void OnPhysicsStep() override {
        // Counting down before moving means a life of 50 gives 49 moves of 0.6 units, 29.4 in all,
        // and the 50th step returns the object. A life of 1 returns it without a move.
        if (--stepsLeft <= 0) {
            freefall::Pool::Instance()->Remove(Owner(), *pattern);
            return;
        }
        auto* body = Owner().GetComponent<Rigidbody>();
        // The target is one step ahead of the current transform: 30 * 0.02 = 0.6 units.
        body->MovePosition(GetTransform().Position() + velocity * PHYSICS_STEP);
    }
    void OnTriggerEnter(Collider&) override { ++hits; }
};

// Keeps the projectile count topped up: each physics step fires as many as came back.
class Launcher : public Component {
public:
    SceneObject* pattern = nullptr;
    int count = 0;
    // Recounted from scratch each physics step, then raised as new projectiles are fired.
    int alive = 0;
    // Total launches so far; its value before the increment is the next lane, the same numbering
    // RawScene uses.
    int fired = 0;

protected:
    // Counts the projectiles still active, forgets the returned ones, then launches until the
    // count is met. An inactive owner is the sign that a projectile went back to the Pool.
    void OnPhysicsStep() override {
        alive = 0;
        for (Projectile* projectile : live) alive += projectile->Owner().ActiveSelf() ? 1 : 0;
        // Has to happen before Create: the Pool can hand out the same object again, and a stale
        // entry would then be active and counted twice.
        std::erase_if(live, [](Projectile* projectile) { return !projectile->Owner().ActiveSelf(); });
        while (alive < count) {
            // At scale 1 the first 300 lanes get lives of 1 to 50 steps, six projectiles for each
            // length, so about six come back per step from then on.
            const int lane = fired++;
            SceneObject* copy =
                freefall::Pool::Instance()->Create(*pattern, ProjectileStart(lane), IDENTITY_ROTATION);
            auto* projectile = copy->GetComponent<Projectile>();
            // A reused copy still carries the values of its last flight, so pattern, velocity and
            // steps are all set on each launch.
            projectile->pattern = pattern;
            projectile->velocity = ProjectileVelocity(lane);
            // Staggered lifetimes at the start, so returns spread evenly over the steps.
            projectile->stepsLeft = fired <= count ? 1 + lane % PROJECTILE_STEPS : PROJECTILE_STEPS;
            live.push_back(projectile);
            ++alive;
        }
    }

public:
    // Pointers to components owned by the world. A projectile that returns after this step's sweep
    // stays listed until the next one.
    std::vector<Projectile*> live;
};

// Builds the parts in table order; `parts` and `bodies` run parallel to RAGDOLL_PARTS, so a parent
// index works in both.
void BuildRagdoll(World& world, int index) {
    std::vector<SceneObject*> parts;
    std::vector<Rigidbody*> bodies;
    const Vector3 origin = RagdollOrigin(index);
    for (const Part& part : RAGDOLL_PARTS) {
        SceneObject* parent = part.parent < 0 ? nullptr : parts[part.parent];
        SceneObject& object = world.CreateObject("bone", parent);
        // A world position, because offsets are measured from the ragdoll's origin and not from
        // the parent object.
        object.GetTransform().SetPosition(origin + part.offset);
        auto& body = object.AddComponent<Rigidbody>();
        // Volume times a density of 400: the pelvis is 0.4 * 0.2 * 0.25 * 400 = 8. RawScene uses
        // the same formula, so the masses agree.
        body.SetMass(part.size.x * part.size.y * part.size.z * 400.0f);
        object.AddComponent<BoxCollider>(part.size);
        if (part.parent >= 0) {
            Joint* joint = nullptr;
            if (part.hinge) {
                joint = &object.AddComponent<HingeJoint>();
                joint->axis = {0.0f, 0.0f, 1.0f};
            } else {
                joint = &object.AddComponent<ConeTwistJoint>();
                // Points from the joint towards the part's centre; an upper leg with anchor (0,
                // 0.2, 0) gets the axis (0, -1, 0).
                joint->axis = Normalized(part.anchor * -1.0f);
            }
            joint->connectedBody = bodies[part.parent];
            joint->anchor = part.anchor;
        }
        parts.push_back(&object);
        bodies.push_back(&body);
    }
}

struct EngineScene {
    std::unique_ptr<World> world;
    // Owned by the world; kept so the benchmark can read how many were fired.
    Launcher* launcher = nullptr;

    explicit EngineScene(int scale) {
        // The fixed delta is the frame time, so StepFixed(1) advances one 1/60 s frame.
        world = std::make_unique<World>(WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true});
        World& w = *world;
        SceneObject& ground = w.CreateObject("ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        // Full sizes here, half extents in RawScene (200, 0.5, 200). One unit thick and centred at
        // -0.5, the ground has its top at y = 0.
        ground.AddComponent<BoxCollider>(Vector3{400.0f, 1.0f, 400.0f});

        for (int i = 0; i < ENEMIES * scale; ++i) {
            SceneObject& enemy = w.CreateObject("enemy");
            enemy.GetTransform().SetPosition(EnemyPosition(i, 0.0f));
            enemy.AddComponent<Rigidbody>().SetKinematic(true);
            // Radius and full height. Bullet's own capsule takes the height between the cap
            // centres, hence 1.8 - 2 * 0.4 = 1.0 in RawScene.
            enemy.AddComponent<CapsuleCollider>(0.4f, 1.8f);
            enemy.AddComponent<EnemyWalk>().index = i;
            SceneObject* parent = &enemy;
            for (int p = 0; p < ENEMY_PARTS; ++p) {
                // Parts 0, 3, 6 and 9 hang from the root and the others from the part before them,
                // giving chains 0-1-2, 3-4-5, 6-7-8 and a lone 9.
                SceneObject& bone = w.CreateObject("part", p % 3 == 0 ? &enemy : parent);
                bone.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
                parent = &bone;
            }
        }
        for (int i = 0; i < RAGDOLLS * scale; ++i) BuildRagdoll(w, i);
        for (int i = 0; i < CLOUDS * scale; ++i) {
            SceneObject& cloud = w.CreateObject("cloud");
            cloud.GetTransform().SetPosition(
                {static_cast<float>(i % 20) * 10.0f, 40.0f, static_cast<float>(i / 20) * 10.0f});
            cloud.AddComponent<CloudDrift>();
        }

        SceneObject& pattern = w.CreateTemplate("Projectile");
        pattern.AddComponent<Rigidbody>().SetKinematic(true);
        pattern.AddComponent<SphereCollider>(0.15f).SetTrigger(true);
        pattern.AddComponent<Projectile>();
        // The Pool has to exist before the first physics step, when Launcher calls
        // Pool::Instance().
        freefall::Pool& pool = w.CreateObject("Pool").AddComponent<freefall::Pool>();
        // The number in flight, one step's worth of returns and 8 spare: 300 + 6 + 8 = 314 at
        // scale 1, so that launches need not build new copies while frames are measured.
        pool.PrewarmPool(pattern, PROJECTILES * scale + PROJECTILES * scale / PROJECTILE_STEPS + 8);
        launcher = &w.CreateObject("launcher").AddComponent<Launcher>();
        launcher->pattern = &pattern;
        launcher->count = PROJECTILES * scale;
        // Room for the full count up front, so the list does not reallocate during measured
        // frames.
        launcher->live.reserve(PROJECTILES * scale + 8);
    }
};

// ---- The same bodies in a bare Bullet world ----------------------------------------

struct RawScene {
    // Declaration order matters: the world uses the four objects above it, and members are
    // destroyed in reverse, so constraints go before bodies, bodies before shapes, and all of them
    // before the world.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // Non-owning views into `objects`, as is `projectiles`.
    std::vector<btRigidBody*> enemies;
    std::vector<btRigidBody*> projectiles;
    // Parallel to `projectiles`, as is `projectileSteps`; slot i describes body i for the whole
    // run.
    std::vector<int> projectileLane;
    std::vector<int> projectileSteps;
    int fired = 0;
    // Physics steps taken; also the clock from which Step derives the enemies' positions.
    int steps = 0;

    // Pairs as the engine allows them: the ground meets dynamic bodies only, kinematic
    // capsules and triggers meet each other and dynamic bodies.
    static constexpr int GROUND = 1, DYNAMIC = 2, MOVER = 4;

    // Adds a body that `objects` owns and returns it. Mass 0 means a body moved by hand; a
    // positive mass makes a dynamic one.
    btRigidBody& AddBody(btCollisionShape* shape, float mass, const btTransform& pose, int group, int mask,
                         int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        // With no motion state, Bullet takes a kinematic body's pose from its world transform,
        // which Launch and Step set directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        // Bullet would otherwise put an unmoving body to sleep. It comes before addRigidBody,
        // which itself puts static bodies to sleep unless deactivation is disabled.
        if (mass == 0.0f) body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), group, mask);
        btRigidBody& added = *body;
        objects.push_back(std::move(body));
        return added;
    }

    explicit RawScene(int scale) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Sorts the overlapping pairs, so contacts are handled in a repeatable order.
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        auto* groundShape = new btBoxShape(btVector3(200.0f, 0.5f, 200.0f));
        shapes.emplace_back(groundShape);
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // Bullet pairs two objects only if each one's mask contains the other's group, so this
        // leaves the movers out although they are not tested here.
        world.addCollisionObject(ground.get(), GROUND, DYNAMIC);
        objects.push_back(std::move(ground));

        auto* capsule = new btCapsuleShape(0.4f, 1.0f);
        shapes.emplace_back(capsule);
        for (int i = 0; i < ENEMIES * scale; ++i) {
            const Vector3 p = EnemyPosition(i, 0.0f);
            enemies.push_back(&AddBody(capsule, 0.0f,
                                       btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                                       MOVER, DYNAMIC | MOVER, btCollisionObject::CF_KINEMATIC_OBJECT));
        }
        for (int i = 0; i < RAGDOLLS * scale; ++i) {
            const Vector3 origin = RagdollOrigin(i);
            std::vector<btRigidBody*> parts;
            for (const Part& part : RAGDOLL_PARTS) {
                // btBoxShape takes half extents, so the full size is halved.
                auto* box = new btBoxShape(btVector3(part.size.x, part.size.y, part.size.z) * 0.5f);
                shapes.emplace_back(box);
                const Vector3 p = origin + part.offset;
                const float mass = part.size.x * part.size.y * part.size.z * 400.0f;
                btRigidBody& body =
                    AddBody(box, mass, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                            DYNAMIC, GROUND | DYNAMIC | MOVER, 0);
                // Bullet multiplies the spin by (1 - damping)^dt, which with this value becomes
                // exp(-0.05 * dt), a loss of about 4.9% per second. Linear motion is undamped.
                body.setDamping(0.0f, 1.0f - std::exp(-0.05f));
                if (part.parent >= 0) {
                    btRigidBody& parent = *parts[part.parent];
                    const btVector3 anchor(part.anchor.x, part.anchor.y, part.anchor.z);
                    const btTransform frameB(btQuaternion::getIdentity(), anchor);
                    // The same joint frame seen from the parent, worked out from the start poses.
                    // For the left lower arm, -0.7 + 0.15 - (-0.35) gives x = -0.2 in the upper
                    // arm's frame.
                    const btTransform frameA =
                        parent.getWorldTransform().inverse() * body.getWorldTransform() * frameB;
                    btTypedConstraint* joint = nullptr;
                    if (part.hinge) {
                        // The part is the constraint's first body, so its own frame is passed
                        // first. Bullet hinges turn about the frame's z axis, matching the axis
                        // set in BuildRagdoll.
                        auto* hinge = new btHingeConstraint(body, parent, frameB, frameA);
                        hinge->setLimit(-SIMD_HALF_PI, SIMD_HALF_PI);
                        joint = hinge;
                    } else {
                        auto* cone = new btConeTwistConstraint(body, parent, frameB, frameA);
                        cone->setLimit(SIMD_PI / 4, SIMD_PI / 4, SIMD_PI / 6);
                        joint = cone;
                    }
                    // True turns off collision between the two joined bodies, whose boxes meet or
                    // overlap at the joint.
                    world.addConstraint(joint, true);
                    constraints.emplace_back(joint);
                }
                parts.push_back(&body);
            }
        }
        auto* sphere = new btSphereShape(0.15f);
        shapes.emplace_back(sphere);
        for (int i = 0; i < PROJECTILES * scale; ++i) {
            btRigidBody& body =
                AddBody(sphere, 0.0f, btTransform::getIdentity(), MOVER, DYNAMIC | MOVER,
                        btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            projectiles.push_back(&body);
            projectileLane.push_back(0);
            projectileSteps.push_back(0);
            // Launch writes to slot i of all three arrays, so the pushes come first.
            Launch(i, true);
        }
    }

    // The world outlives the vectors and does not own their contents, so everything is
    // unregistered before it is freed; constraints go first because they refer to bodies.
    ~RawScene() {
        for (auto& constraint : constraints) world.removeConstraint(constraint.get());
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    // Puts body i back on the start line with a new lane. Bodies are reused in place, so the
    // world's body count never changes.
    void Launch(int i, bool first) {
        const int lane = fired++;
        projectileLane[i] = lane;
        projectileSteps[i] = first ? 1 + lane % PROJECTILE_STEPS : PROJECTILE_STEPS;
        const Vector3 p = ProjectileStart(lane);
        projectiles[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }

    // Places all movers for the new step, then lets Bullet simulate it. The counter goes up first,
    // so step n uses the time n * 0.02.
    void Step() {
        ++steps;
        const float seconds = static_cast<float>(steps) * PHYSICS_STEP;
        for (size_t i = 0; i < enemies.size(); ++i) {
            const Vector3 p = EnemyPosition(static_cast<int>(i), seconds);
            enemies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        for (size_t i = 0; i < projectiles.size(); ++i) {
            if (--projectileSteps[i] <= 0) {
                // An expired projectile restarts and stays on the line for this step, so its next
                // move comes one step later.
                Launch(static_cast<int>(i), false);
                continue;
            }
            const Vector3 v = ProjectileVelocity(projectileLane[i]) * PHYSICS_STEP;
            btTransform pose = projectiles[i]->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(v.x, v.y, v.z));
            projectiles[i]->setWorldTransform(pose);
        }
        // Zero substeps makes Bullet take exactly one step of the given length, with no time
        // carried over or interpolated.
        world.stepSimulation(PHYSICS_STEP, 0, PHYSICS_STEP);
    }
};

using bench::Mean;
using bench::Percentile;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Argument: the multiple of every count (1, 2, 4, 8).
void BM_BusiestFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::vector<double> frameMs;
    std::vector<double> allocations;
    std::vector<double> bulletAllocations;
    bench::BulletAllocationCounter::Install();
    double engineSeconds = 0.0, rawSeconds = 0.0;
    for (auto _ : state) {
        frameMs.clear();
        allocations.clear();
        bulletAllocations.clear();
        double iterationSeconds = 0.0;
        // Each iteration builds both worlds anew; this and the warm-up stay out of the reported
        // time.
        EngineScene scene(scale);
        RawScene raw(scale);
        scene.world->StepFixed(WARM_UP_FRAMES);
        // The raw world takes the same number of physics steps as the engine did.
        const size_t warmSteps = PhysicsSystem::Of(*scene.world).StepCount();
        while (static_cast<size_t>(raw.steps) < warmSteps) raw.Step();

        PhysicsSystem& physics = PhysicsSystem::Of(*scene.world);
        for (int frame = 0; frame < MEASURED_FRAMES; ++frame) {
            const size_t stepsBefore = physics.StepCount();
            const uint64_t allocationsBefore = bench::AllocationCounter::Count();
            const uint64_t bulletBefore = bench::BulletAllocationCounter::Count();
            const Clock::time_point start = Clock::now();
            scene.world->StepFixed(1);
            // The clock stops before the counters are read, so their bookkeeping is not timed.
            const Clock::duration engineTime = Clock::now() - start;
            allocations.push_back(static_cast<double>(bench::AllocationCounter::Count() - allocationsBefore));
            // Read before the raw world steps, because both worlds allocate through the same
            // Bullet counter.
            bulletAllocations.push_back(
                static_cast<double>(bench::BulletAllocationCounter::Count() - bulletBefore));
            // At 1/60 s per frame and 0.02 s per step, five frames in six contain a step; in the
            // sixth the raw world does nothing.
            const size_t steps = physics.StepCount() - stepsBefore;
            const Clock::time_point rawStart = Clock::now();
            for (size_t s = 0; s < steps; ++s) raw.Step();
            const Clock::duration rawTime = Clock::now() - rawStart;
            frameMs.push_back(Seconds(engineTime) * 1e3);
            engineSeconds += Seconds(engineTime);
            iterationSeconds += Seconds(engineTime);
            rawSeconds += Seconds(rawTime);
        }
        state.counters["fired"] = scene.launcher->fired;
        state.counters["trigger_enters"] = static_cast<double>(Projectile::hits);
        // The count is static and outlives the scene, so it is cleared for the next run.
        Projectile::hits = 0;
        state.SetIterationTime(iterationSeconds);
    }
    // Percentiles and allocation figures cover the last iteration, whose samples replaced earlier
    // ones; the mean and the ratio use totals over all iterations.
    state.counters["p50_ms"] = Percentile(frameMs, 0.50);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["mean_ms"] =
        engineSeconds * 1e3 / static_cast<double>(state.iterations() * MEASURED_FRAMES);
    state.counters["engine_over_raw"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
    state.counters["allocs_mean"] = Mean(allocations);
    state.counters["allocs_max"] = *std::max_element(allocations.begin(), allocations.end());
    state.counters["bullet_allocs_mean"] = Mean(bulletAllocations);
    state.counters["bullet_allocs_max"] =
        *std::max_element(bulletAllocations.begin(), bulletAllocations.end());
}
// One iteration already holds 600 measured frames. Manual time makes the reported figure the value
// given to SetIterationTime, the engine's share alone.
BENCHMARK(BM_BusiestFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

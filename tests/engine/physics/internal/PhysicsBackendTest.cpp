// Bookkeeping between components and Bullet objects: any destruction order of a
// body and its colliders, and colliders moved between bodies by SetParent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsBackend.h"

using namespace engine;

namespace {

WorldOptions FixedWorld() {
    return WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true};
}

// Builds a ball with its collider and Rigidbody added in either order.
SceneObject& MakeBall(World& world, bool colliderFirst, Vector3 position = {0.0f, 2.0f, 0.0f}) {
    SceneObject& ball = world.CreateObject("ball");
    ball.GetTransform().SetPosition(position);
    if (colliderFirst) {
        ball.AddComponent<SphereCollider>(0.5f);
        ball.AddComponent<Rigidbody>();
    } else {
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>(0.5f);
    }
    return ball;
}

void MakeGround(World& world) {
    SceneObject& ground = world.CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(Vector3{10.0f, 1.0f, 10.0f});
}

const char* OrderName(bool colliderFirst) {
    return colliderFirst ? "collider first" : "rigidbody first";
}

}  // namespace

TEST(PhysicsBackendTest, WorldTeardownInEitherComponentOrder) {
    for (const bool colliderFirst : {true, false}) {
        SCOPED_TRACE(OrderName(colliderFirst));
        World world(FixedWorld());
        MakeGround(world);
        SceneObject& ball = MakeBall(world, colliderFirst);
        // A compound body too: a second collider on a child.
        SceneObject& shell = world.CreateObject("shell", &ball);
        shell.AddComponent<BoxCollider>(Vector3{0.5f});
        world.StepSeconds(0.5);
        EXPECT_EQ(ball.GetComponent<SphereCollider>()->AttachedRigidbody(), ball.GetComponent<Rigidbody>());
        EXPECT_LT(ball.GetTransform().Position().y, 2.0f);
    }
}

TEST(PhysicsBackendTest, DestroyingBodyOrCollidersMidGame) {
    enum class Doomed { Object, Collider, Rigidbody, ColliderThenRigidbody, RigidbodyThenCollider };
    const Doomed cases[] = {Doomed::Object, Doomed::Collider, Doomed::Rigidbody,
                            Doomed::ColliderThenRigidbody, Doomed::RigidbodyThenCollider};
    for (const bool colliderFirst : {true, false}) {
        for (const Doomed doomed : cases) {
            SCOPED_TRACE(std::string(OrderName(colliderFirst)) + ", case " +
                         std::to_string(static_cast<int>(doomed)));
            World world(FixedWorld());
            MakeGround(world);
            SceneObject& ball = MakeBall(world, colliderFirst);
            world.StepSeconds(0.2);
            auto* collider = ball.GetComponent<SphereCollider>();
            auto* body = ball.GetComponent<Rigidbody>();
            switch (doomed) {
                case Doomed::Object:
                    world.Destroy(ball);
                    break;
                case Doomed::Collider:
                    world.Destroy(*collider);
                    break;
                case Doomed::Rigidbody:
                    world.Destroy(*body);
                    break;
                case Doomed::ColliderThenRigidbody:
                    world.Destroy(*collider);
                    world.StepFixed(1);
                    world.Destroy(*body);
                    break;
                case Doomed::RigidbodyThenCollider:
                    world.Destroy(*body);
                    world.StepFixed(1);
                    world.Destroy(*collider);
                    break;
            }
            world.StepSeconds(0.5);
            PhysicsSystem& physics = PhysicsSystem::Of(world);
            if (doomed == Doomed::Collider) {
                // A shapeless body still falls, through the ground.
                EXPECT_EQ(physics.BodyCount(), 2u);
                EXPECT_LT(ball.GetTransform().Position().y, 0.5f);
            } else if (doomed == Doomed::Rigidbody) {
                // The collider stays behind as a static one, where the ball was.
                EXPECT_EQ(physics.BodyCount(), 2u);
                EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(world,
                                             ball.GetTransform().Position() + Vector3{0.0f, 5.0f, 0.0f},
                                             -Vec3::Up, 10.0f, hit));
                EXPECT_EQ(hit.collider, collider);
                EXPECT_EQ(hit.rigidbody, nullptr);
            } else {
                EXPECT_EQ(physics.BodyCount(), 1u);  // the ground
            }
        }
    }
}

TEST(PhysicsBackendTest, ReparentedColliderJoinsItsNewBody) {
    World world(FixedWorld());
    PhysicsSystem::Of(world).SetGravity(Vec3::Zero);
    SceneObject& first = world.CreateObject("first");
    auto& firstBody = first.AddComponent<Rigidbody>();
    first.AddComponent<SphereCollider>(0.5f);
    SceneObject& second = world.CreateObject("second");
    second.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& secondBody = second.AddComponent<Rigidbody>();
    second.AddComponent<SphereCollider>(0.5f);
    SceneObject& part = world.CreateObject("part", &first);
    part.GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    auto& partCollider = part.AddComponent<BoxCollider>(Vector3{1.0f});
    world.StepFixed(1);
    ASSERT_EQ(partCollider.AttachedRigidbody(), &firstBody);

    auto rayAtPart = [&world](RaycastHit& hit) {
        const Vector3 target = world.Find("part")->GetTransform().Position();
        return Physics::Raycast(world, target + Vector3{0.0f, 5.0f, 0.0f}, -Vec3::Up, 10.0f, hit);
    };

    // Under another body, seen by a query before any step.
    part.SetParent(&second, true);
    RaycastHit hit;
    ASSERT_TRUE(rayAtPart(hit));
    EXPECT_EQ(hit.collider, &partCollider);
    EXPECT_EQ(hit.rigidbody, &secondBody);
    EXPECT_EQ(partCollider.AttachedRigidbody(), &secondBody);
    // The part rides on its new body.
    secondBody.SetVelocity({0.0f, 0.0f, 1.0f});
    world.StepSeconds(1.0);
    EXPECT_NEAR(part.GetTransform().Position().z, second.GetTransform().Position().z + 3.0f, 1e-3f);
    EXPECT_NEAR(part.GetTransform().Position().z, 4.0f, 0.05f);
    ASSERT_TRUE(rayAtPart(hit));
    EXPECT_EQ(hit.rigidbody, &secondBody);

    // Out of every body: a static collider, left where it was.
    part.SetParent(nullptr, true);
    world.StepFixed(1);
    EXPECT_EQ(partCollider.AttachedRigidbody(), nullptr);
    const Vector3 left = part.GetTransform().Position();
    world.StepSeconds(0.5);
    EXPECT_EQ(part.GetTransform().Position(), left);
    ASSERT_TRUE(rayAtPart(hit));
    EXPECT_EQ(hit.collider, &partCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // And back under a body, from standing alone.
    part.SetParent(&first, false);
    world.StepFixed(1);
    EXPECT_EQ(partCollider.AttachedRigidbody(), &firstBody);
    firstBody.SetVelocity({0.0f, 1.0f, 0.0f});
    world.StepSeconds(0.5);
    EXPECT_NEAR(part.GetTransform().Position().y, first.GetTransform().Position().y, 1e-3f);
    EXPECT_NEAR(first.GetTransform().Position().y, 0.5f, 0.05f);
}

namespace {

// The Bullet body standing for `rigidbody` in the world, or null.
const PhysicsBody* BodyOf(World& world, const Rigidbody& rigidbody) {
    for (const auto& body : PhysicsSystem::Of(world).Backend().bodies) {
        if (body->kind == PhysicsBody::Kind::Rigid && body->rigidbody == &rigidbody) return body.get();
    }
    return nullptr;
}

// Counts collision enters of its object.
class Landings : public Component {
public:
    int count = 0;

protected:
    void OnCollisionEnter(Collision&) override { ++count; }
};

}  // namespace

// A pooled copy going back to its pool and out again: the body leaves the world with
// its Bullet objects kept, and comes back with them at its new pose.
TEST(PhysicsBackendTest, DeactivatedBodyKeepsItsBulletObjectsAndReturnsAtItsNewPose) {
    for (const bool colliderFirst : {true, false}) {
        SCOPED_TRACE(OrderName(colliderFirst));
        World world(FixedWorld());
        MakeGround(world);
        SceneObject& ball = MakeBall(world, colliderFirst);
        auto& landings = ball.AddComponent<Landings>();
        world.StepSeconds(1.0);
        const auto& rigidbody = *ball.GetComponent<Rigidbody>();
        const PhysicsBody* before = BodyOf(world, rigidbody);
        ASSERT_NE(before, nullptr);
        // Marks that a rebuilt body or shape would not carry (addresses may be reused).
        before->object->setUserIndex(41);
        before->shape->setUserIndex(42);
        EXPECT_EQ(landings.count, 1);

        ball.SetActive(false);
        EXPECT_EQ(BodyOf(world, rigidbody), nullptr);
        EXPECT_EQ(PhysicsSystem::Of(world).BodyCount(), 1u);  // the ground
        ball.GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
        ball.SetActive(true);
        world.StepFixed(1);
        const PhysicsBody* after = BodyOf(world, rigidbody);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->object->getUserIndex(), 41);
        EXPECT_EQ(after->shape->getUserIndex(), 42);
        EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-4f);
        EXPECT_GT(ball.GetTransform().Position().y, 1.9f);
        // It falls and lands again, a new contact.
        world.StepSeconds(1.0);
        EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
        EXPECT_EQ(landings.count, 2);

        // A shape changed while away is built anew.
        ball.SetActive(false);
        ball.GetComponent<SphereCollider>()->SetRadius(1.0f);
        ball.SetActive(true);
        world.StepSeconds(1.0);
        EXPECT_NE(BodyOf(world, rigidbody)->shape->getUserIndex(), 42);
        EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.05f);
    }
}

TEST(PhysicsBackendTest, ParkedBodyGoesWithItsComponentOrItsWorld) {
    for (const bool destroyObject : {true, false}) {
        SCOPED_TRACE(destroyObject ? "object destroyed while away" : "world ends while away");
        auto world = std::make_unique<World>(FixedWorld());
        SceneObject& ball = MakeBall(*world, false);
        world->StepFixed(2);
        ball.SetActive(false);
        EXPECT_EQ(PhysicsSystem::Of(*world).Backend().parked.size(), 1u);
        if (destroyObject) {
            world->Destroy(ball);
            world->StepFixed(1);
            EXPECT_TRUE(PhysicsSystem::Of(*world).Backend().parked.empty());
        }
        world.reset();  // ASan builds check that nothing is left or freed twice
    }
}

namespace {

// Notes where the other side was along x when it came in and went out.
class TriggerLog : public Component {
public:
    std::vector<float> enters;
    std::vector<float> exits;

protected:
    void OnTriggerEnter(Collider& other) override { enters.push_back(other.GetTransform().Position().x); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.GetTransform().Position().x); }
};

}  // namespace

// A projectile: a trigger sphere on a kinematic body moved each step. The trigger is the
// body itself (one Bullet object) and overlaps where the body is in that very step.
TEST(PhysicsBackendTest, TriggerOnKinematicBodyIsOneObjectAndMovesWithTheBody) {
    World world(FixedWorld());
    SceneObject& zone = world.CreateObject("zone");
    zone.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    zone.AddComponent<BoxCollider>(Vector3{1.0f});
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& shot = world.CreateObject("shot");
    auto& body = shot.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    shot.AddComponent<SphereCollider>(0.25f).SetTrigger(true);
    auto& shotLog = shot.AddComponent<TriggerLog>();
    world.StepFixed(1);
    EXPECT_EQ(PhysicsSystem::Of(world).BodyCount(), 2u);

    // Half a metre a step: the sphere (x + 0.25) reaches the box (x >= 4.5) at x = 4.5,
    // the ninth move, and leaves it (x - 0.25 > 5.5) at x = 6, the twelfth.
    for (int move = 1; move <= 16; ++move) {
        body.MovePosition({0.5f * static_cast<float>(move), 0.0f, 0.0f});
        world.StepFixed(1);
    }
    EXPECT_EQ(shotLog.enters.size(), 1u);
    EXPECT_EQ(shotLog.exits.size(), 1u);
    EXPECT_EQ(zoneLog.enters, std::vector<float>{4.5f});
    EXPECT_EQ(zoneLog.exits, std::vector<float>{6.0f});

    // With a solid collider too, the trigger rides along on an object of its own.
    SceneObject& hull = world.CreateObject("hull", &shot);
    hull.AddComponent<BoxCollider>(Vector3{0.2f});
    world.StepFixed(1);
    EXPECT_EQ(PhysicsSystem::Of(world).BodyCount(), 3u);
}

// A pooled projectile waiting in its pool stays in Bullet's world (so going back and out
// costs no broadphase work) but nothing can find or touch it; taken out again at a new
// pose inside a trigger, it enters that trigger once.
TEST(PhysicsBackendTest, ParkedBodyIsInvisibleUntilEnabledAgain) {
    World world(FixedWorld());
    SceneObject& zone = world.CreateObject("zone");
    zone.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    zone.AddComponent<BoxCollider>(Vector3{1.0f}).SetTrigger(true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& shot = world.CreateObject("shot");
    shot.AddComponent<Rigidbody>().SetKinematic(true);
    shot.AddComponent<SphereCollider>(0.5f);
    auto& shotLandings = shot.AddComponent<Landings>();
    world.StepFixed(1);

    shot.SetActive(false);
    const PhysicsBackend& backend = PhysicsSystem::Of(world).Backend();
    ASSERT_EQ(backend.parked.size(), 1u);
    EXPECT_NE(backend.parked.front()->object->getBroadphaseHandle(), nullptr);

    // Queries pass through where it waits.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(world, {0.0f, 5.0f, 0.0f}, Vec3::Down, 10.0f, hit));
    EXPECT_TRUE(Physics::RaycastAll(world, {0.0f, 5.0f, 0.0f}, Vec3::Down, 10.0f).empty());
    EXPECT_FALSE(Physics::BoxCast(world, {0.0f, 5.0f, 0.0f}, Vector3{0.25f}, Vec3::Down,
                                  Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, 10.0f, hit));
    EXPECT_TRUE(Physics::OverlapSphere(world, {0.0f, 0.0f, 0.0f}, 1.0f).empty());

    // A ball falls straight through it without a contact.
    SceneObject& dropped = MakeBall(world, true, {0.0f, 3.0f, 0.0f});
    auto& droppedLandings = dropped.AddComponent<Landings>();
    world.StepSeconds(1.5);
    EXPECT_EQ(droppedLandings.count, 0);
    EXPECT_LT(dropped.GetTransform().Position().y, -1.0f);
    world.Destroy(dropped);

    // Moved into the zone while away: one enter on the way back, none while waiting there.
    shot.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    world.StepFixed(3);
    EXPECT_TRUE(zoneLog.enters.empty());
    shot.SetActive(true);
    world.StepFixed(3);
    EXPECT_EQ(zoneLog.enters.size(), 1u);
    EXPECT_TRUE(zoneLog.exits.empty());
    EXPECT_EQ(shotLandings.count, 0);
    ASSERT_TRUE(Physics::Raycast(world, {5.0f, 5.0f, 0.0f}, Vec3::Down, 10.0f, hit, LayerMask::ALL,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, shot.GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

// A pooled bullet taken out again turned another way keeps its Bullet shape: its collider
// sits on the body's own object, so nothing about its shape changed.
TEST(PhysicsBackendTest, BodyTakenOutAgainTurnedKeepsItsShape) {
    World world(FixedWorld());
    SceneObject& shot = world.CreateObject("shot");
    shot.AddComponent<Rigidbody>().SetKinematic(true);
    shot.AddComponent<SphereCollider>(0.1f).SetTrigger(true);
    world.StepFixed(1);
    const Rigidbody& rigidbody = *shot.GetComponent<Rigidbody>();
    BodyOf(world, rigidbody)->shape->setUserIndex(42);
    for (const Vector3& aim : {Vector3{0.3f, 0.1f, 1.0f}, Vector3{-0.7f, 0.2f, 0.4f}}) {
        shot.SetActive(false);
        shot.GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, LookRotation(aim));
        shot.SetActive(true);
        world.StepFixed(1);
        EXPECT_EQ(BodyOf(world, rigidbody)->shape->getUserIndex(), 42);
    }
}

// A trigger without a body that grows and shrinks (a cloud drifting in and out) keeps its
// Bullet shape, scaled in place, and its touches follow its size in both directions.
TEST(PhysicsBackendTest, GrowingAndShrinkingTriggerIsScaledInPlaceAndTouchesByItsSize) {
    World world(FixedWorld());
    SceneObject& cloud = world.CreateObject("cloud");
    cloud.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
    SceneObject& diver = world.CreateObject("diver");
    diver.GetTransform().SetPosition({2.5f, 0.0f, 0.0f});
    diver.AddComponent<Rigidbody>().SetKinematic(true);
    diver.AddComponent<SphereCollider>(0.25f);
    auto& log = diver.AddComponent<TriggerLog>();
    world.StepFixed(1);
    const PhysicsBody* body = nullptr;
    for (const auto& each : PhysicsSystem::Of(world).Backend().bodies) {
        if (each->kind == PhysicsBody::Kind::Trigger) body = each.get();
    }
    ASSERT_NE(body, nullptr);
    body->shape->setUserIndex(42);

    // The spheres meet once the cloud's radius passes 2.25, and part below it again.
    struct Case {
        float scale;
        size_t enters, exits;
    };
    for (const Case& c : {Case{2.0f, 0, 0}, Case{2.5f, 1, 0}, Case{3.0f, 1, 0}, Case{2.5f, 1, 0},
                          Case{2.0f, 1, 1}, Case{0.5f, 1, 1}, Case{2.5f, 2, 1}}) {
        cloud.GetTransform().SetLocalScale(Vector3{c.scale});
        world.StepFixed(1);
        EXPECT_EQ(log.enters.size(), c.enters) << c.scale;
        EXPECT_EQ(log.exits.size(), c.exits) << c.scale;
    }
    EXPECT_EQ(body->shape->getUserIndex(), 42);
}

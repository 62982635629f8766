// Bookkeeping between components and Bullet objects: any destruction order of a
// body and its colliders, and colliders moved between bodies by SetParent.
#include <gtest/gtest.h>

#include <string>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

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

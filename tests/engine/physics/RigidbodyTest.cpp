// Force modes and explosion falloff, read as the velocity change they cause.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Turns force calls into speeds that can be worked out by hand. The helper makes a world without
// gravity and puts sphere bodies in it, so a body's velocity comes from the force under test
// alone. The force and explosion tests make one scene for each case and compare velocities, while
// the last test uses a plain world with its gravity left on and compares positions.
struct Floating {
    Floating() : world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true}) {
        PhysicsSystem::Of(world).SetGravity(Vec3::Zero);
    }
    // The world owns the new object, so the reference is good only while this scene lives.
    Rigidbody& Body(const Vector3& position, float mass) {
        SceneObject& object = world.CreateObject("body");
        object.GetTransform().SetPosition(position);
        auto& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetAngularDrag(0.0f);
        object.AddComponent<SphereCollider>(0.25f);
        return body;
    }
    World world;
};

}  // namespace

TEST(RigidbodyTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedSpeed;  // after one physics step, mass 2
    };
    // Force divides by mass and is spread over the step: 100 / 2 * 0.02 = 1 m/s. Acceleration
    // skips the mass: 50 * 0.02 = 1. Impulse skips the time: 4 / 2 = 2. VelocityChange skips both
    // and gives 4.
    const Case cases[] = {
        {ForceMode::Force, 100.0f, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 50.0f, 50.0f * 0.02f},
        {ForceMode::Impulse, 4.0f, 2.0f},
        {ForceMode::VelocityChange, 4.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Floating scene;
        Rigidbody& body = scene.Body(Vec3::Zero, 2.0f);
        body.AddForce({c.amount, 0.0f, 0.0f}, c.mode);
        scene.world.StepFixed(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f);
        // Continuous forces last one step only.
        scene.world.StepFixed(1);
        // A force still applied in the second step would double the first case from 1 to 2.
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f);
    }
}

TEST(RigidbodyTest, ExplosionFallsOffLinearlyAndStopsAtTheRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // force 10 as an impulse, radius 5, mass 2
    };
    // Speed is force * (1 - distance / radius) / mass, so 2.5 m gives 10 * 0.5 / 2 = 2.5. Distance
    // runs to the body's position, not to the surface of its sphere. At 6 m the bare formula would
    // give -1, a pull inwards, so the result has to stop at zero.
    const Case cases[] = {
        {0.5f, 10.0f * 0.9f / 2.0f},
        {1.0f, 10.0f * 0.8f / 2.0f},
        {2.5f, 10.0f * 0.5f / 2.0f},
        {4.0f, 10.0f * 0.2f / 2.0f},
        {5.0f, 0.0f},
        {6.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Floating scene;
        const Vector3 centre{1.0f, 2.0f, 3.0f};
        // The body sits on the negative z side of the centre, so a push away from it is negative
        // z.
        Rigidbody& body = scene.Body(centre + Vector3{0.0f, 0.0f, -c.distance}, 2.0f);
        body.AddExplosionForce(10.0f, centre, 5.0f, 0.0f, ForceMode::Impulse);
        // Read without a step in between: the impulse changes the velocity at once.
        EXPECT_NEAR(body.Velocity().z, -c.expectedSpeed, 1e-4f);
        EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-6f);
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
    }
}

TEST(RigidbodyTest, UpwardsModifierLiftsTheBlast) {
    Floating scene;
    Rigidbody& body = scene.Body({3.0f, 0.0f, 0.0f}, 1.0f);
    // The modifier lowers only the point the push is aimed from, to (0, -3, 0), which makes the
    // direction an even mix of x and y. Falloff still uses the real distance of 3: 10 * (1 - 3 /
    // 5) = 4, where the lowered point, about 4.24 away, would give about 1.5.
    body.AddExplosionForce(10.0f, Vec3::Zero, 5.0f, 3.0f, ForceMode::VelocityChange);
    const Vector3 v = body.Velocity();
    EXPECT_NEAR(Magnitude(v), 10.0f * (1.0f - 3.0f / 5.0f), 1e-4f);
    EXPECT_NEAR(v.x, v.y, 1e-4f);  // aimed from 3 m below the centre
}

TEST(RigidbodyTest, KinematicAndGravitylessBodiesStayPut) {
    // Gravity is not zeroed here, so staying put depends on the two flags.
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    SceneObject& held = world.CreateObject("held");
    held.AddComponent<Rigidbody>().SetKinematic(true);
    held.AddComponent<SphereCollider>();
    SceneObject& floating = world.CreateObject("floating");
    floating.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    floating.AddComponent<Rigidbody>().SetUseGravity(false);
    floating.AddComponent<SphereCollider>();
    held.GetComponent<Rigidbody>()->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    world.StepSeconds(1.0);
    EXPECT_EQ(held.GetTransform().Position(), Vec3::Zero);
    EXPECT_EQ(floating.GetTransform().Position(), Vector3(5.0f, 0.0f, 0.0f));
    floating.GetComponent<Rigidbody>()->SetUseGravity(true);
    world.StepSeconds(1.0);
    // Earth-like gravity drops a body about 4.9 m in a second, so -4 leaves some slack.
    EXPECT_LT(floating.GetTransform().Position().y, -4.0f);
}

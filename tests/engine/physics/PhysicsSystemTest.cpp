// Stepping, contacts and their callbacks, the layer matrix, kinematic moves and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Fifty steps to the second. The tests build their worlds from these same options, so times below
// convert directly: 0.5 s is 25 steps.
WorldOptions FixedWorld() {
    return WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true};
}

// Notes hooks and contacts in the order they arrive, tagged with the frame number.
class ContactJournal : public Component {
public:
    // Several journals can write to one list, which is what lets a test compare the order of calls
    // across objects. The tag tells them apart.
    explicit ContactJournal(std::vector<std::string>* lines, std::string tag)
        : m_lines(lines), m_tag(std::move(tag)) {}

    std::vector<Collision> collisions;
    // When set, the first object to enter is switched off from inside the callback.
    bool deactivateOtherOnEnter = false;

protected:
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnTriggerEnter(Collider& other) override {
        // Noted before the other object is switched off, so the enter is on record whatever the
        // deactivation sets off.
        Note("enter:" + other.Owner().Name());
        if (deactivateOtherOnEnter) other.Owner().SetActive(false);
    }
    void OnTriggerExit(Collider& other) override { Note("exit:" + other.Owner().Name()); }
    void OnCollisionEnter(Collision& collision) override {
        Note("collide:" + collision.Other().Name());
        // Copied, so that the tests can look at the contact after the callback has returned.
        collisions.push_back(collision);
    }

private:
    void Note(const std::string& what) {
        // A line reads like "ball:enter:volume@12": tag, event, frame. Searches below match parts
        // of this form, so changing it changes what they find.
        m_lines->push_back(m_tag + ":" + what + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }
    std::vector<std::string>* m_lines;
    std::string m_tag;
};

// A dynamic body with the default mass, which the misuse test below shows to be 1 kg.
SceneObject& MakeBall(World& world, const char* name, Vector3 position, float radius = 0.5f) {
    SceneObject& ball = world.CreateObject(name);
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>(radius);
    return ball;
}

SceneObject& MakeBox(World& world, const char* name, Vector3 position, Vector3 size, bool trigger = false) {
    SceneObject& box = world.CreateObject(name);
    box.GetTransform().SetPosition(position);
    // No Rigidbody is added, so the box is a static collider, or a static trigger volume when
    // asked.
    box.AddComponent<BoxCollider>(size).SetTrigger(trigger);
    return box;
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    size_t count = 0;
    // Counts lines, not occurrences, and matches anywhere in the line: "exit" finds exits of every
    // tag, while "ball:exit" finds the ball's own.
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match at the start of the line alone, which
        // makes this a prefix test. With no match the result is the list's size, one past the last
        // index.
        if (lines[i].rfind(prefix, 0) == 0) return i;
    }
    return lines.size();
}

}  // namespace

// Bullet updates the speed first and then moves the body with it, so the drop comes out slightly
// long: 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50) is about 5.00 m against the exact 4.905. The 0.1 m
// difference fits the tolerance of 0.15.
TEST(PhysicsSystemTest, BodyFallsTheAnalyticDistanceInOneSecond) {
    World world(FixedWorld());
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 100.0f, 0.0f});
    world.StepSeconds(1.0);
    EXPECT_EQ(PhysicsSystem::Of(world).StepCount(), 50u);
    // Half g t squared, within the error of one-step integration at 0.02 s.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.05f);
}

TEST(PhysicsSystemTest, SameInputsGiveTheSameRun) {
    auto run = [] {
        // A new world for each run, so nothing carries over from the first to the second.
        World world(FixedWorld());
        MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 10; ++i) {
            // Centres are over 1.1 m apart and radii 0.5, so the balls start clear of each other.
            // The sideways offsets make the pile topple, giving many contacts whose order could
            // change the outcome.
            balls.push_back(&MakeBall(world, "ball", {0.1f * i, 1.0f + 1.1f * i, 0.05f * i}));
        }
        world.StepSeconds(3.0);
        std::vector<float> state;
        for (SceneObject* ball : balls) {
            const Vector3 p = ball->GetTransform().Position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        return state;
    };
    // Compares 30 floats exactly, with no tolerance; a contact solved in another order would be
    // likely to show.
    EXPECT_EQ(run(), run());
}

TEST(PhysicsSystemTest, BodyFallingThroughTriggerEntersOnceAndExitsOnceAfterThePhysicsStep) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    // The volume reaches from -0.5 to 0.5. A ball of radius 0.5 touches it with its centre at 1.0
    // and leaves at -1.0, after about 0.64 s and 0.90 s of falling from 3, so two seconds cover
    // both.
    SceneObject& volume = MakeBox(world, "volume", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, true);
    volume.AddComponent<ContactJournal>(&lines, "volume");
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 3.0f, 0.0f});
    ball.AddComponent<ContactJournal>(&lines, "ball");
    world.StepSeconds(2.0);

    EXPECT_EQ(CountContaining(lines, "ball:enter:volume"), 1u);
    EXPECT_EQ(CountContaining(lines, "ball:exit:volume"), 1u);
    EXPECT_EQ(CountContaining(lines, "volume:enter:ball"), 1u);
    EXPECT_EQ(CountContaining(lines, "volume:exit:ball"), 1u);
    const size_t enter = IndexOf(lines, "ball:enter:volume");
    const size_t exit = IndexOf(lines, "ball:exit:volume");
    // A missing enter would be given the list's size as its index and fail here, before the lines
    // below use it to read the list.
    ASSERT_LT(enter, exit);
    // Delivered inside a physics step: after the components' physics hooks, before the frame's update.
    const std::string frame = lines[enter].substr(lines[enter].find('@'));
    // The frame tag is part of the prefix, so the enter is compared with the hooks of its own
    // frame and not with those of an earlier one.
    EXPECT_LT(enter, IndexOf(lines, "ball:update" + frame));
    EXPECT_LT(IndexOf(lines, "ball:physics" + frame), enter);
}

TEST(PhysicsSystemTest, DeactivatingInsideTriggerCallbackSendsNoExit) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    SceneObject& volume = MakeBox(world, "volume", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, true);
    // The volume's journal switches the ball off as soon as it enters.
    volume.AddComponent<ContactJournal>(&lines, "volume").deactivateOtherOnEnter = true;
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 3.0f, 0.0f});
    ball.AddComponent<ContactJournal>(&lines, "ball");
    world.StepSeconds(2.0);

    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_EQ(CountContaining(lines, "volume:enter:ball"), 1u);
    // The ball went inactive before its own side of the enter was delivered.
    EXPECT_EQ(CountContaining(lines, "ball:enter"), 0u);
    // Neither side gets an exit: going inactive ends the overlap silently, so game code must not
    // count on an exit to balance each enter.
    EXPECT_EQ(CountContaining(lines, "exit"), 0u);

    // Active again while still inside: a fresh enter.
    ball.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // Takes away the speed of the earlier fall, so the ball starts at rest in the middle of the
    // volume.
    ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero);
    // Otherwise the new enter would switch the ball off again.
    volume.GetComponent<ContactJournal>()->deactivateOtherOnEnter = false;
    ball.SetActive(true);
    world.StepFixed(1);
    // One from the first fall and one from now; a single step is enough to find the overlap.
    EXPECT_EQ(CountContaining(lines, "volume:enter:ball"), 2u);
}

// Notes the body's velocity at each physics step, before the simulation moves it.
class VelocityLog : public Component {
public:
    // Entry i holds the speed going into step i + 1, so entries i and i + 1 lie on either side of
    // that step's simulation.
    std::vector<Vector3> before;

protected:
    void OnPhysicsStep() override { before.push_back(Owner().GetComponent<Rigidbody>()->Velocity()); }
};

TEST(PhysicsSystemTest, LandingReportsCollisionEnterOnBothSides) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    SceneObject& ground = MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    auto& groundJournal = ground.AddComponent<ContactJournal>(&lines, "ground");
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 2.0f, 0.0f});
    auto& ballJournal = ball.AddComponent<ContactJournal>(&lines, "ball");
    auto& velocities = ball.AddComponent<VelocityLog>();
    size_t enterStep = 0;
    // Stops at the step that reports the hit. The ball falls 1.5 m before touching, about 0.55 s
    // or 28 steps, so 100 is just a bound for when no contact comes.
    for (size_t step = 1; step <= 100 && ballJournal.collisions.empty(); ++step) {
        world.StepFixed(1);
        enterStep = step;
    }
    // A further second of resting must add no second enter, and it also records the speed after
    // the impact, which is read below.
    world.StepSeconds(1.0);

    ASSERT_EQ(ballJournal.collisions.size(), 1u);
    ASSERT_EQ(groundJournal.collisions.size(), 1u);
    const Collision& hit = ballJournal.collisions.front();
    EXPECT_EQ(&hit.Other(), &ground);
    // The ground has no Rigidbody, so the ball's side sees null, while the ground's side sees the
    // ball's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(groundJournal.collisions.front().rigidbody, ball.GetComponent<Rigidbody>());
    // The enter comes with the impact itself: the step that stopped the fall, not a
    // later resting contact. Before it the ball fell freely at about sqrt(2 g h).
    ASSERT_GE(velocities.before.size(), enterStep + 1);
    // enterStep counts from 1 and the log from 0, so enterStep - 1 is the speed going into the
    // impact and enterStep the speed coming out.
    const float speedBefore = -velocities.before[enterStep - 1].y;
    const float speedAfter = -velocities.before[enterStep].y;
    // The square root of 2 * 9.81 * 1.5 is 5.42.
    EXPECT_NEAR(speedBefore, 5.42f, 0.3f);
    EXPECT_LT(speedAfter, 0.5f * speedBefore);
    // The ground's velocity minus the falling ball's, as it was going into the impact.
    EXPECT_NEAR(hit.relativeVelocity.y, speedBefore, 1e-4f);
    // Each side gets the contact from its own point of view, so velocity, normal and impulse
    // change sign between the two journals.
    EXPECT_NEAR(groundJournal.collisions.front().relativeVelocity.y, -speedBefore, 1e-4f);
    ASSERT_FALSE(hit.contacts.empty());
    // The normal points towards the object being told: up for the ball, down for the ground.
    EXPECT_NEAR(hit.contacts.front().normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.05f);
    EXPECT_NEAR(groundJournal.collisions.front().contacts.front().normal.y, -1.0f, 1e-3f);
    // The impulse took out most of the fall speed of the 1 kg ball.
    EXPECT_GT(hit.impulse.y, 0.5f * speedBefore);
    EXPECT_NEAR(groundJournal.collisions.front().impulse.y, -hit.impulse.y, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(PhysicsSystemTest, DriftingCloseWithoutTouchingIsNoCollision) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    // Without gravity the drift keeps its speed, so the gap after a number of steps is known.
    PhysicsSystem::Of(world).SetGravity(Vec3::Zero);
    MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // Within Bullet's contact distance of the ground, drifting down a millimetre a step.
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 0.515f, 0.0f});
    // The underside starts 0.515 - 0.5 = 0.015 above the ground.
    auto& journal = ball.AddComponent<ContactJournal>(&lines, "ball");
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, -0.05f, 0.0f});
    // Ten steps of 0.05 * 0.02 = 0.001 m bring the gap from 15 mm to 5 mm: close, but not
    // touching.
    world.StepFixed(10);
    EXPECT_GT(ball.GetTransform().Position().y, 0.5f);
    EXPECT_TRUE(journal.collisions.empty());
    // Arriving is the contact, reported once while the ball rests there.
    world.StepSeconds(1.0);
    // The last 5 mm take about five more steps, and the rest of the second is spent lying there
    // without a second report.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 1e-3f);
    ASSERT_EQ(journal.collisions.size(), 1u);
    EXPECT_LE(journal.collisions.front().contacts.front().separation, 1e-3f);
}

TEST(PhysicsSystemTest, LayerMatrixLetsBodiesPassThrough) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    SceneObject& ground = MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    ground.SetLayer(9);
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 2.0f, 0.0f});
    ball.SetLayer(8);
    ball.AddComponent<ContactJournal>(&lines, "ball");
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    // Set as (8, 9) and read back as (9, 8): the matrix is symmetric. Pairs not named, such as (8,
    // 8), go on colliding.
    physics.SetLayerCollision(8, 9, false);
    EXPECT_FALSE(physics.GetLayerCollision(9, 8));
    EXPECT_TRUE(physics.GetLayerCollision(8, 8));
    world.StepSeconds(1.5);
    // The ground is 1 m thick, from 0 down to -1, so at -2 the ball is wholly through it.
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
    EXPECT_EQ(CountContaining(lines, "collide"), 0u);

    // Created this late so that it counts just the error from the call below, where layer 32 is
    // out of range.
    LogCapture log;
    physics.SetLayerCollision(8, 32, false);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(PhysicsSystemTest, KinematicBodyPushesDynamicBody) {
    // Both ways of moving a kinematic body must push others, so the same run is done with each.
    for (const bool useMovePosition : {false, true}) {
        SCOPED_TRACE(useMovePosition ? "MovePosition" : "transform");
        World world(FixedWorld());
        PhysicsSystem::Of(world).SetGravity(Vec3::Zero);
        SceneObject& pusher = world.CreateObject("pusher");
        auto& kinematic = pusher.AddComponent<Rigidbody>();
        kinematic.SetKinematic(true);
        pusher.AddComponent<BoxCollider>(Vector3{1.0f});
        SceneObject& ball = MakeBall(world, "ball", {2.0f, 0.0f, 0.0f});
        for (int step = 1; step <= 50; ++step) {
            // 0.05 m a step is 2.5 m/s. The pusher's face, 0.5 ahead of its centre, meets the
            // ball's near side at x = 1.5 on step 20 and pushes for the remaining 30.
            const Vector3 target{0.05f * step, 0.0f, 0.0f};
            if (useMovePosition) {
                kinematic.MovePosition(target);
            } else {
                pusher.GetTransform().SetPosition(target);
            }
            world.StepFixed(1);
        }
        // The pusher ends exactly on its last target, 50 * 0.05 = 2.5, not slowed by the ball.
        // Adding 0.5 for its face and the ball's radius less 0.05 of slack gives the bound for the
        // ball.
        EXPECT_NEAR(pusher.GetTransform().Position().x, 2.5f, 1e-4f);
        // The ball is ahead of the pusher's face, carried at least to where the face is.
        EXPECT_GT(ball.GetTransform().Position().x, 2.5f + 0.5f + 0.45f);
        EXPECT_GT(ball.GetComponent<Rigidbody>()->Velocity().x, 0.5f);
    }
}

TEST(PhysicsSystemTest, StaticColliderFollowsItsTransform) {
    World world(FixedWorld());
    SceneObject& ground = MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 2.0f, 0.0f});
    world.StepSeconds(2.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    // The ground has no body of its own, so moving its transform has to reach the physics world
    // and wake the resting ball as well. A ball left asleep would hang at 0.5.
    ground.GetTransform().SetPosition({0.0f, -100.0f, 0.0f});
    world.StepSeconds(0.5);
    // Half a second of free fall would take it from 0.5 to about -0.7.
    EXPECT_LT(ball.GetTransform().Position().y, -0.3f);
}

// A ragdoll's colliders may be triggers while the character lives and turn solid at death.
TEST(PhysicsSystemTest, ShapeAndTriggerChangesOnALiveColliderTakeEffect) {
    World world(FixedWorld());
    SceneObject& ground = world.CreateObject("ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
    SceneObject& ball = world.CreateObject("ball");
    ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball.AddComponent<Rigidbody>();
    auto& sphere = ball.AddComponent<SphereCollider>(0.5f);
    // Five steps as a trigger drop the ball only a few centimetres, so it turns solid well before
    // the ground. Had the change not taken effect, it would fall straight through.
    sphere.SetTrigger(true);
    world.StepFixed(5);
    sphere.SetTrigger(false);
    world.StepSeconds(1.5);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    // The larger sphere starts half sunk in the ground and must be pushed up until its centre is
    // 1.0 above it.
    sphere.SetRadius(1.0f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.05f);
}

// Each shape resting on the ground, scaled up and then down while it lies there: it
// rests on its new size each time. (One plain shape is scaled in place; a body of two
// shapes, or a capsule that must grow a straight part, is rebuilt.)
TEST(PhysicsSystemTest, RescaledBodiesRestAtTheirNewSize) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*add)(SceneObject&);
        // Height of the centre above the ground at rest. For a capsule lying along X that is its
        // radius, whatever its length.
        float halfHeight;  // at scale 1
    };
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>(Vector3{1.0f, 0.5f, 1.0f});
         },
         0.25f},
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>(0.4f); }, 0.4f},
        {"lying capsule",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.25f, 1.5f, CapsuleCollider::Axis::X); },
         0.25f},
        {"capsule with no straight part",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(0.3f, 0.6f, CapsuleCollider::Axis::X); }, 0.3f},
        {"two boxes",
         [](SceneObject& o) {
             // Two boxes side by side under one Rigidbody, the second on a child object. They are
             // equally high, so the resting height stays 0.25.
             o.AddComponent<BoxCollider>(Vector3{1.0f, 0.5f, 1.0f});
             SceneObject& side = o.GetWorld().CreateObject("side", &o);
             side.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
             side.AddComponent<BoxCollider>(Vector3{1.0f, 0.5f, 1.0f});
         },
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(FixedWorld());
        SceneObject& ground = world.CreateObject("ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
        SceneObject& body = world.CreateObject("body");
        // Placed just touching the ground, so the first half second only lets it settle.
        body.GetTransform().SetPosition({0.0f, c.halfHeight, 0.0f});
        body.AddComponent<Rigidbody>();
        c.add(body);
        world.StepSeconds(0.5);
        for (float scale : {2.0f, 0.5f}) {
            // The scale is set, not multiplied: the box goes from 0.25 to 0.5 and then to 0.125.
            // Growing leaves it sunk in the ground until contacts push it out, and shrinking
            // leaves it in the air to fall; the wait below covers both.
            body.GetTransform().SetLocalScale(Vector3{scale});
            world.StepSeconds(1.5);
            EXPECT_NEAR(body.GetTransform().Position().y, c.halfHeight * scale, 0.03f)
                << "at scale " << scale;
        }
    }
}

TEST(PhysicsSystemTest, ColliderOnTemplateWorksInTheCopy) {
    World world(FixedWorld());
    MakeBox(world, "ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    SceneObject& original = world.CreateTemplate("Crate");
    original.AddComponent<Rigidbody>().SetMass(3.0f);
    // The collider sits on a child while the Rigidbody is on the root, so the copy has to rebuild
    // that link within itself.
    SceneObject& child = world.CreateObject("shell", &original);
    child.AddComponent<BoxCollider>(Vector3{1.0f});

    SceneObject* copy = world.Instantiate(original, {0.0f, 3.0f, 0.0f}, IDENTITY_ROTATION);
    ASSERT_NE(copy, nullptr);
    world.StepSeconds(2.0);
    auto* copiedCollider = copy->FindChild("shell")->GetComponent<BoxCollider>();
    ASSERT_NE(copiedCollider, nullptr);
    // The copied collider must belong to the copy's body; a pointer still aimed at the template's
    // would fail here.
    EXPECT_EQ(copiedCollider->AttachedRigidbody(), copy->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 3.0f);
    // Resting at half the height of the 1 m box shows that the copied collider does take part in
    // the simulation.
    EXPECT_NEAR(copy->GetTransform().Position().y, 0.5f, 0.05f);
    // The template itself never joins the physics world.
    EXPECT_FALSE(child.GetComponent<BoxCollider>()->InPhysicsWorld());
    // The template has a Rigidbody but does not fall: it is still at height 0 after two seconds.
    EXPECT_EQ(original.GetTransform().Position().y, 0.0f);
}

TEST(PhysicsSystemTest, MisuseIsLoggedAndIgnored) {
    World world(FixedWorld());
    // In place before the ball is made, so the exact count below also proves that valid setup logs
    // no error.
    LogCapture log;
    SceneObject& ball = MakeBall(world, "ball", {0.0f, 0.0f, 0.0f});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetMass(0.0f);
    body.SetMass(-2.0f);
    // Both bad masses were refused, so the default of 1 is still there.
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    auto& sphere = *ball.GetComponent<SphereCollider>();
    sphere.SetRadius(-1.0f);
    EXPECT_FLOAT_EQ(sphere.Radius(), 0.5f);
    body.AddExplosionForce(10.0f, Vec3::Zero, 0.0f);
    // One for each refused call: mass 0, mass -2, radius -1 and an explosion of radius 0.
    EXPECT_EQ(log.Errors().size(), 4u);
    // The world still has to step normally after the refused values.
    world.StepFixed(2);
}

// Layers that do not collide make no pair at all; bodies already overlapping when their
// layers come to collide (by the matrix or by a layer change) meet at the next step, and
// part when their layers stop colliding.
TEST(PhysicsSystemTest, OverlappingBodiesMeetOnceTheirLayersCollideAndPartWhenTheyNoLongerDo) {
    enum class Allow { ByMatrix, ByLayerChange };
    for (const Allow allow : {Allow::ByMatrix, Allow::ByLayerChange}) {
        SCOPED_TRACE(allow == Allow::ByMatrix ? "matrix" : "layer change");
        World world(FixedWorld());
        std::vector<std::string> lines;
        PhysicsSystem& physics = PhysicsSystem::Of(world);
        // Blocked before either object exists, so the pair is kept apart from the very first step.
        physics.SetLayerCollision(8, 9, false);
        SceneObject& zone = MakeBox(world, "zone", {0.0f, 0.0f, 0.0f}, Vector3{2.0f}, /*trigger=*/true);
        zone.SetLayer(9);
        SceneObject& shot = world.CreateObject("shot");
        shot.SetLayer(8);
        // The shot stays at the origin, deep inside the 2 m zone. Nothing moves in this test, so
        // what changes is down to the layers.
        shot.AddComponent<Rigidbody>().SetKinematic(true);
        shot.AddComponent<SphereCollider>(0.25f).SetTrigger(true);
        shot.AddComponent<ContactJournal>(&lines, "shot");
        world.StepFixed(5);
        EXPECT_EQ(CountContaining(lines, "enter"), 0u);

        if (allow == Allow::ByMatrix) {
            physics.SetLayerCollision(8, 9, true);
        } else {
            // Layer 10 has not been blocked against 9, so the move alone opens the pair.
            shot.SetLayer(10);
        }
        world.StepFixed(5);
        // One enter over five steps: the overlap is reported when it starts and not repeated.
        EXPECT_EQ(CountContaining(lines, "enter:zone"), 1u);
        EXPECT_EQ(CountContaining(lines, "exit"), 0u);

        // Uses the shot's current layer, 8 or 10, so one line parts the pair in both variants.
        physics.SetLayerCollision(shot.Layer(), 9, false);
        world.StepFixed(5);
        EXPECT_EQ(CountContaining(lines, "exit:zone"), 1u);
        // Still the one enter from before, so parting did not cause a second meeting.
        EXPECT_EQ(CountContaining(lines, "enter:zone"), 1u);
    }
}

// Kinematic triggers standing still (the hit zones of a character at rest) keep touching
// from step to step without a word, and part as soon as one moves away.
TEST(PhysicsSystemTest, StillKinematicTriggersStayTouchingUntilOneMoves) {
    World world(FixedWorld());
    std::vector<std::string> lines;
    auto zone = [&world](const char* name, Vector3 position) -> SceneObject& {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        // Both zones are kinematic triggers, so nothing pushes them apart and they stay exactly
        // where they are put.
        object.AddComponent<Rigidbody>().SetKinematic(true);
        object.AddComponent<SphereCollider>(0.5f).SetTrigger(true);
        return object;
    };
    SceneObject& head = zone("head", {0.0f, 0.6f, 0.0f});
    // Centres are 0.6 m apart and the radii add up to 1.0, so the two overlap from the start. The
    // chest alone keeps a journal, so each event is noted once.
    zone("chest", {0.0f, 0.0f, 0.0f}).AddComponent<ContactJournal>(&lines, "chest");
    // Long enough to show that a pair at rest is neither dropped nor entered again.
    world.StepFixed(30);
    EXPECT_EQ(CountContaining(lines, "enter:head"), 1u);
    EXPECT_EQ(CountContaining(lines, "exit"), 0u);

    // At 1.2 m apart, more than the 1.0 of both radii, the spheres no longer touch.
    head.GetComponent<Rigidbody>()->MovePosition({0.0f, 1.2f, 0.0f});
    world.StepFixed(2);
    EXPECT_EQ(CountContaining(lines, "exit:head"), 1u);
}

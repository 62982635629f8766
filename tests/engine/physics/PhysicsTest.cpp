// Ray, box and sphere queries: layer masks, triggers, ordering and live transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

// Unit boxes strung along +z: a trigger at 5, solids at 15 (layer 4) and 10 (layer 3).
class QueryScene : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so `world` is ready to create objects and
    // the null defaults of the three pointers are then overwritten.
    QueryScene() : world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true}) {
        trigger = &Box("trigger", 5.0f, 0, true);
        // `far` is created before `near` on purpose for the sorting test: creation order (5, 15,
        // 10) differs from distance order (5, 10, 15), so an unsorted result can't pass by luck.
        far = &Box("far", 15.0f, 4, false);
        near = &Box("near", 10.0f, 3, false);
    }

    // Builds a box centred on the z axis. The size is a full edge length, so the face towards the
    // origin lies half a unit before `z`: a box at 10 is met at 9.5.
    BoxCollider& Box(const char* name, float z, int layer, bool isTrigger) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        object.SetLayer(layer);
        auto& box = object.AddComponent<BoxCollider>(Vector3{1.0f});
        box.SetTrigger(isTrigger);
        return box;
    }

    // Owns the scene the three pointers below refer to; they are plain pointers, usable as long as
    // this world and its objects live.
    World world;
    BoxCollider* trigger = nullptr;
    BoxCollider* far = nullptr;
    BoxCollider* near = nullptr;
};

}  // namespace

TEST_F(QueryScene, RaycastHonoursMasksAndTriggerInteraction) {
    struct Case {
        const char* name;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        // Null means the ray must miss, and then `distance` is not looked at.
        BoxCollider* expected;
        float distance;
    };
    // The first two rows set the global switch against the explicit argument, which has to win;
    // the two `UseGlobal` rows differ in nothing but the switch. Distances are box centre minus
    // 0.5: 4.5 for the trigger, 9.5 once it is skipped, 14.5 when the mask leaves just layer 4.
    const Case cases[] = {
        {"collide", LayerMask::ALL, QueryTriggerInteraction::Collide, false, trigger, 4.5f},
        {"ignore", LayerMask::ALL, QueryTriggerInteraction::Ignore, true, near, 9.5f},
        {"global on", LayerMask::ALL, QueryTriggerInteraction::UseGlobal, true, trigger, 4.5f},
        {"global off", LayerMask::ALL, QueryTriggerInteraction::UseGlobal, false, near, 9.5f},
        {"layer 4 only", LayerMask::Of({4}), QueryTriggerInteraction::Collide, true, far, 14.5f},
        {"no layer", LayerMask::NONE, QueryTriggerInteraction::Collide, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world, so the switch must be set anew for each; otherwise a row would
        // inherit the previous one's value.
        PhysicsSystem::Of(world).SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        // The direction has length 2, yet the expected distances are in world units: a hit at z
        // 4.5 must report 4.5, not 2.25.
        const bool found =
            Physics::Raycast(world, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, hit, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at z 0 and runs along +z, so the hit point's z equals the distance. The
        // normal points back at the ray's origin.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
    RaycastHit hit;
    // The nearest face is the trigger's at 4.5, beyond a length of 4, so this misses whether or
    // not triggers count.
    EXPECT_FALSE(Physics::Raycast(world, Vec3::Zero, Vec3::Forward, 4.0f, hit));
}

TEST_F(QueryScene, RaycastAllIsSortedByDistance) {
    // Starting at z -1 adds 1 to each distance, giving 5.5, 10.5 and 15.5. This tells a distance
    // along the ray from a plain z coordinate.
    const auto hits = Physics::RaycastAll(world, {0.0f, 0.0f, -1.0f}, Vec3::Forward, 100.0f, LayerMask::ALL,
                                          QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, near);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[1].distance, 10.5f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    }));
}

TEST_F(QueryScene, BoxCastStopsWhereTheBoxTouches) {
    RaycastHit hit;
    // The cast takes half extents, unlike the collider's full size, so this moving box is also one
    // unit wide. Its front starts at z 0.5 and meets the face at 9.5 after travelling 9.0, which
    // is the distance reported. With triggers included it would stop at the one at 5 instead.
    ASSERT_TRUE(Physics::BoxCast(world, Vec3::Zero, Vector3{0.5f}, Vec3::Forward, IDENTITY_ROTATION, 100.0f,
                                 hit, LayerMask::ALL, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A box passing beside the colliders hits nothing; a turned box reaches further sideways.
    EXPECT_FALSE(Physics::BoxCast(world, {1.15f, 0.0f, 0.0f}, Vector3{0.5f}, Vec3::Forward, IDENTITY_ROTATION,
                                  100.0f, hit));
    // Unturned, the box's near side is at x 1.15 - 0.5 = 0.65, clear of the colliders' side at
    // 0.5. Turned 45 degrees about y, its half width grows to about 0.707, so it reaches x 0.443
    // and overlaps their path.
    EXPECT_TRUE(Physics::BoxCast(world, {1.15f, 0.0f, 0.0f}, Vector3{0.5f}, Vec3::Forward,
                                 Euler(0.0f, 45.0f, 0.0f), 100.0f, hit));
}

TEST_F(QueryScene, OverlapSphereFindsTouchingColliders) {
    // The sphere covers z 5.3 to 9.7 on the axis. The trigger ends at 5.5 and `near` begins at
    // 9.5, so both are 2.0 from the centre and a radius of 2.2 just reaches them.
    auto all = Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 2.2f, LayerMask::ALL,
                                      QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], trigger);  // creation order
    EXPECT_EQ(all[1], near);
    auto solids = Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 2.2f, LayerMask::ALL,
                                         QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solids, std::vector<Collider*>{near});
    // The mask leaves `far` alone, whose closest face at 14.5 is 7 away. The next query drops the
    // mask but has a radius of 1.5, short of the 2.0 gap on either side.
    EXPECT_TRUE(Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 2.2f, LayerMask::Of({4})).empty());
    EXPECT_TRUE(Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 1.5f).empty());
    const Collider* ignored[] = {near};
    EXPECT_EQ(Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 2.2f, LayerMask::ALL,
                                     QueryTriggerInteraction::Collide, ignored),
              std::vector<Collider*>{trigger});
    // Into a buffer kept between queries: emptied first, even when the query is refused.
    std::vector<Collider*> found{trigger, trigger};
    // The buffer starts with two stale entries, so getting exactly `near` shows that results
    // replace the old contents and are not appended.
    Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, 2.2f, found, LayerMask::ALL,
                           QueryTriggerInteraction::Ignore);
    EXPECT_EQ(found, std::vector<Collider*>{near});
    LogCapture log;
    // A negative radius is refused with one logged error. The buffer still holds `near` from the
    // query before, so finding it empty proves that it was cleared.
    Physics::OverlapSphere(world, {0.0f, 0.0f, 7.5f}, -1.0f, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(QueryScene, QueriesSeeTransformsMovedSinceTheLastStep) {
    // Stepping first lets the physics side take in `near` at z 10. The move below is not followed
    // by a step, so a query using the stepped pose would report the old place.
    world.StepFixed(1);
    near->Owner().GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, Vec3::Zero, Vec3::Forward, 100.0f, hit));
    EXPECT_EQ(hit.collider, near);
    // The moved box spans z 2.5 to 3.5, in front of the trigger's face at 4.5, so the result
    // doesn't depend on the trigger setting.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryScene, HitsOnBodyPartsNameTheColliderAndItsBody) {
    SceneObject& body = world.CreateObject("body");
    body.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& rigidbody = body.AddComponent<Rigidbody>();
    rigidbody.SetUseGravity(false);
    SceneObject& head = world.CreateObject("head", &body);
    head.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The head has no Rigidbody of its own; a hit on it must report the one on its parent object.
    auto& headSphere = head.AddComponent<SphereCollider>(0.3f);
    // The torso spans y 4.3 to 5.7 and the head sphere y 5.7 to 6.3. A ray at y 6 can therefore
    // meet just the head, and one at y 5 just the torso, although both belong to one body.
    auto& torso = body.AddComponent<BoxCollider>(Vector3{1.0f, 1.4f, 0.5f});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0.0f, 6.0f, -5.0f}, Vec3::Forward, 10.0f, hit));
    EXPECT_EQ(hit.collider, &headSphere);
    EXPECT_EQ(hit.rigidbody, &rigidbody);
    // From z -5 to the sphere's front at -0.3 is 4.7; the torso is 0.5 deep, so its front at -0.25
    // gives 4.75 below.
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(world, {0.0f, 5.0f, -5.0f}, Vec3::Forward, 10.0f, hit));
    EXPECT_EQ(hit.collider, &torso);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

TEST_F(QueryScene, CastsPassThroughIgnoredColliders) {
    SceneObject& body = world.CreateObject("body");
    body.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    body.AddComponent<Rigidbody>().SetKinematic(true);
    // The second argument shifts the box's centre, here to z 1.75, so it spans 1.25 to 2.25. The
    // child's box spans 2.5 to 3.5, leaving a gap, and both stand before the trigger at 4.5.
    auto& front = body.AddComponent<BoxCollider>(Vector3{1.0f}, Vector3{0.0f, 0.0f, -0.25f});
    SceneObject& back = world.CreateObject("back", &body);
    back.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto& backBox = back.AddComponent<BoxCollider>(Vector3{1.0f});

    struct Case {
        const char* name;
        std::vector<Collider*> ignore;
        Collider* expected;
    };
    // Each row ignores what the row before it expected to hit, so the expected collider moves back
    // one place along the ray. Row two shows that ignoring one part of a body doesn't ignore its
    // other parts.
    const Case cases[] = {
        {"nothing ignored", {}, &front},
        {"one part of a body", {&front}, &backBox},
        {"the whole body", {&front, &backBox}, trigger},
        {"body and trigger", {&front, &backBox, trigger}, near},
        {"everything", {&front, &backBox, trigger, near, far}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::Raycast(world, Vec3::Zero, Vec3::Forward, 100.0f, hit, LayerMask::ALL,
                                            QueryTriggerInteraction::Collide, c.ignore);
        // `hit.collider` is read just when something was found; a miss is turned into null to
        // match the table.
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected);
        const bool boxFound =
            Physics::BoxCast(world, Vec3::Zero, Vector3{0.2f}, Vec3::Forward, IDENTITY_ROTATION, 100.0f, hit,
                             LayerMask::ALL, QueryTriggerInteraction::Collide, c.ignore);
        EXPECT_EQ(boxFound ? hit.collider : nullptr, c.expected);
        const auto all = Physics::RaycastAll(world, Vec3::Zero, Vec3::Forward, 100.0f, LayerMask::ALL,
                                             QueryTriggerInteraction::Collide, c.ignore);
        // Five colliders lie on the ray: two on the body and three from the fixture. Ignoring one
        // must leave exactly four, so nothing else is dropped along with it.
        EXPECT_EQ(all.size(), 5u - c.ignore.size());
        for (const RaycastHit& each : all) {
            EXPECT_EQ(std::find(c.ignore.begin(), c.ignore.end(), each.collider), c.ignore.end());
        }
        if (!all.empty()) {
            // The list is sorted, so its first entry must agree with the single raycast above.
            EXPECT_EQ(all.front().collider, c.expected);
        }
    }
}

namespace {

// Aims through its own collider every physics step, as a turret inside a trigger zone does.
class Aimer : public Component {
public:
    // Overwritten by each cast and null after a miss, so the test sees the result of the last
    // physics step.
    Collider* hitCollider = nullptr;
    int casts = 0;
    int zoneEnters = 0;

protected:
    void OnPhysicsStep() override {
        Collider* own = Owner().GetComponent<Collider>();
        const Collider* ignore[] = {own};
        RaycastHit hit;
        // The ray starts 2 behind the object's centre and so crosses its own sphere first; without
        // the ignore list that sphere would be the hit. The surrounding zone is left out by the
        // trigger argument instead.
        hitCollider =
            Physics::Raycast(GetWorld(), GetTransform().Position() - Vec3::Forward * 2.0f, Vec3::Forward,
                             50.0f, hit, LayerMask::ALL, QueryTriggerInteraction::Ignore, ignore)
                ? hit.collider
                : nullptr;
        ++casts;
    }
    void OnTriggerEnter(Collider&) override { ++zoneEnters; }
};

}  // namespace

TEST(PhysicsQueryTest, CastIgnoringAColliderEveryStepKeepsItsTriggerContact) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    SceneObject& zone = world.CreateObject("zone");
    zone.AddComponent<BoxCollider>(Vector3{6.0f}).SetTrigger(true);
    SceneObject& target = world.CreateObject("target");
    target.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& targetBox = target.AddComponent<BoxCollider>(Vector3{1.0f});
    SceneObject& turret = world.CreateObject("turret");
    // The turret stays at the origin, inside the zone, which spans -3 to 3 on each axis. It should
    // thus enter once and never leave.
    turret.AddComponent<Rigidbody>().SetKinematic(true);
    turret.AddComponent<SphereCollider>(0.5f);
    auto& aimer = turret.AddComponent<Aimer>();

    world.StepFixed(60);
    // Sixty steps of 1/60 s make one second, in which 50 physics steps are expected, one per 0.02
    // s. The physics step has its own rate and doesn't run once per `StepFixed` step.
    EXPECT_EQ(aimer.casts, 50);
    // A second enter would mean that ignoring the collider in a cast had broken its contact with
    // the zone and made it anew.
    EXPECT_EQ(aimer.zoneEnters, 1);
    EXPECT_EQ(aimer.hitCollider, &targetBox);
}

namespace {

struct ClosestPointCase {
    const char* what;
    Vector3 point;
    Vector3 expected;
};

// Compares whole points by the distance between them, within 1e-4, and names the case and the
// point found on failure. A point inside the collider is expected back unchanged.
void ExpectClosestPoints(const Collider& collider, std::initializer_list<ClosestPointCase> cases) {
    for (const ClosestPointCase& c : cases) {
        const Vector3 found = Physics::ClosestPoint(collider, c.point);
        EXPECT_NEAR(Distance(found, c.expected), 0.0f, 1e-4f)
            << c.what << ": got (" << found.x << ", " << found.y << ", " << found.z << ")";
    }
}

}  // namespace

TEST(ClosestPointTest, BoxSphereAndCapsule) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    // A 2 x 1 x 1 box at (10, 0, 0), turned 90 degrees about y: its long side runs along z.
    SceneObject& boxObject = world.CreateObject("box");
    boxObject.GetTransform().SetPositionAndRotation({10.0f, 0.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));
    auto& box = boxObject.AddComponent<BoxCollider>(Vector3{2.0f, 1.0f, 1.0f});
    // In the world the box spans x 9.5 to 10.5, y -0.5 to 0.5 and z -1 to 1. The inside point's z
    // of 0.7 would be outside if the turn were ignored; the corner case clamps all three axes at
    // once.
    ExpectClosestPoints(box, {
                                 {"inside", {10.2f, 0.1f, 0.7f}, {10.2f, 0.1f, 0.7f}},
                                 {"beyond the long side's end", {10.0f, 0.0f, 5.0f}, {10.0f, 0.0f, 1.0f}},
                                 {"beside the short side", {12.0f, 0.0f, 0.3f}, {10.5f, 0.0f, 0.3f}},
                                 {"off a corner", {13.0f, 3.0f, -4.0f}, {10.5f, 0.5f, -1.0f}},
                             });

    // A sphere of radius 0.5 centred 1 above its object, which is scaled by 2.
    SceneObject& sphereObject = world.CreateObject("sphere");
    sphereObject.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // Scale applies to the offset as well as the radius: the centre lands at y 5 + 2 = 7 and the
    // radius becomes 1, so the top is at y 8.
    sphereObject.GetTransform().SetLocalScale(Vector3{2.0f});
    auto& sphere = sphereObject.AddComponent<SphereCollider>(0.5f, Vector3{0.0f, 1.0f, 0.0f});
    ExpectClosestPoints(sphere, {
                                    {"inside", {0.5f, 7.0f, 0.0f}, {0.5f, 7.0f, 0.0f}},
                                    {"above", {0.0f, 10.0f, 0.0f}, {0.0f, 8.0f, 0.0f}},
                                    {"aside", {-4.0f, 7.0f, 0.0f}, {-1.0f, 7.0f, 0.0f}},
                                });

    // A capsule of radius 0.5, 3 long along x, at the origin: straight part from x -1 to 1.
    SceneObject& capsuleObject = world.CreateObject("capsule");
    // The height includes both caps: 3 minus two radii of 0.5 leaves the 2 long straight part, and
    // the tips are at x -1.5 and 1.5.
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleCollider::Axis::X);
    ExpectClosestPoints(capsule,
                        {
                            {"inside the cap", {1.3f, 0.1f, 0.0f}, {1.3f, 0.1f, 0.0f}},
                            {"beside the straight part", {0.4f, 0.0f, -3.0f}, {0.4f, 0.0f, -0.5f}},
                            {"off the end", {5.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}},
                            {"diagonal past the end",
                             {2.0f, 1.0f, 0.0f},
                             Vector3{1.0f, 0.0f, 0.0f} + Normalized(Vector3{1.0f, 1.0f, 0.0f}) * 0.5f},
                        });

    // It reads the transform as it is now, between physics steps.
    capsuleObject.GetTransform().SetPosition({0.0f, -10.0f, 0.0f});
    // The capsule's axis is now at y -10, so its side nearest the origin is 0.5 higher, at -9.5.
    ExpectClosestPoints(capsule, {{"moved", {0.0f, 0.0f, 0.0f}, {0.0f, -9.5f, 0.0f}}});
}

TEST(ColliderRaycastTest, OneColliderWhateverStandsBeforeItOrWhetherItIsEnabled) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    // A solid box in the way at z 5, and behind it a disabled 4 x 4 x 1 slab at z 10, turned
    // 90 degrees about x: it stands 4 deep along z, so the ray meets its face at z 8.
    SceneObject& blocker = world.CreateObject("blocker");
    blocker.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    blocker.AddComponent<BoxCollider>(Vector3{1.0f});
    SceneObject& slabObject = world.CreateObject("slab");
    slabObject.GetTransform().SetPositionAndRotation({0.0f, 0.0f, 10.0f}, Euler(90.0f, 0.0f, 0.0f));
    auto& slab = slabObject.AddComponent<BoxCollider>(Vector3{4.0f, 4.0f, 1.0f});
    // Disabling comes before any cast, so the hits on the slab below must come from its shape and
    // transform and not from its presence in the world.
    slab.SetEnabled(false);
    // A trigger sphere of radius 1 at (0, 3, 0), and a capsule along z.
    SceneObject& sphereObject = world.CreateObject("sphere");
    sphereObject.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& sphere = sphereObject.AddComponent<SphereCollider>(1.0f);
    sphere.SetTrigger(true);
    SceneObject& capsuleObject = world.CreateObject("capsule");
    capsuleObject.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleCollider::Axis::Z);

    struct Case {
        const char* what;
        const Collider* collider;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        // When false, the ray must miss and the point and normal are left empty and unchecked.
        bool hits;
        Vector3 point;
        Vector3 normal;
    };
    // The slab spans x -2 to 2 and z 8 to 12, hence the misses at x 2.5 and at length 7.5. Rays
    // starting inside a collider are expected to miss. For the slanted cap, the height is the root
    // of 0.25 - 0.09, or 0.4, and the normal is (0, 0.4, 0.3) divided by the radius 0.5.
    const Case cases[] = {
        {"disabled slab behind a solid box",
         &slab,
         {0, 0, 0},
         {0, 0, 3},
         100.0f,
         true,
         {0, 0, 8},
         {0, 0, -1}},
        {"off the slab's edge", &slab, {2.5f, 0, 0}, {0, 0, 1}, 100.0f, false, {}, {}},
        {"slab beyond the length", &slab, {0, 0, 0}, {0, 0, 1}, 7.5f, false, {}, {}},
        {"from inside the slab", &slab, {0, 0, 10}, {0, 0, 1}, 100.0f, false, {}, {}},
        {"trigger sphere from below", &sphere, {0, -5, 0}, {0, 1, 0}, 100.0f, true, {0, 2, 0}, {0, -1, 0}},
        {"capsule's side", &capsule, {0, 0, 0.5f}, {1, 0, 0}, 100.0f, true, {5.5f, 0, 0.5f}, {-1, 0, 0}},
        {"capsule's end", &capsule, {6, 0, 10}, {0, 0, -1}, 100.0f, true, {6, 0, 1.5f}, {0, 0, 1}},
        // The cap's sphere is centred at z 1: at z 1.3 the surface is 0.4 above the axis.
        {"capsule's cap, aslant",
         &capsule,
         {6, 10, 1.3f},
         {0, -1, 0},
         100.0f,
         true,
         {6, 0.4f, 1.3f},
         {0, 0.8f, 0.6f}},
        {"from inside the capsule", &capsule, {6, 0, 0}, {1, 0, 0}, 100.0f, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // This overload takes a collider in place of a world and has no mask or trigger argument,
        // so the blocker can't get in the way and the trigger sphere is hit.
        ASSERT_EQ(Physics::Raycast(*c.collider, c.origin, c.direction, c.maxDistance, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_NEAR(Distance(hit.point, c.point), 0.0f, 1e-4f);
        // Measured from the origin to the expected point, so the first row must give 8 although
        // its direction has length 3.
        EXPECT_NEAR(hit.distance, Distance(c.origin, c.point), 1e-4f);
        EXPECT_NEAR(Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    }
    // The slab stays out of the physics world, and a world cast stops at the blocker.
    EXPECT_FALSE(slab.InPhysicsWorld());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, Vec3::Zero, Vec3::Forward, 100.0f, hit));
    EXPECT_EQ(hit.collider, blocker.GetComponent<BoxCollider>());
    // It reads the transform as it is now.
    slabObject.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(Physics::Raycast(slab, Vec3::Zero, Vec3::Forward, 100.0f, hit));
    // Moving keeps the rotation, so the slab is still 4 deep along z and its face is at 20 - 2 =
    // 18.
    EXPECT_NEAR(hit.point.z, 18.0f, 1e-3f);
}

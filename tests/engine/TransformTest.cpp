// World and local space through a hierarchy of moved, rotated and scaled parents.
#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {
// Components are compared within 1e-4 because rotations go through sine and cosine, and a 90
// degree turn leaves tiny residues instead of exact zeros. A failure reports a line inside this
// helper, so `what` has to say which check it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
}  // namespace

TEST(TransformTest, PointsAndDirectionsThroughAHierarchy) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalRotation(Euler(0, 90, 0));  // +z turns to +x
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 1});

    Transform& t = child.GetTransform();
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then offset by (1, 2, 3),
    // which gives (3, 2, 3). Adding the offset before the scale would give a different point.
    ExpectNear(t.Position(), {3, 2, 3}, "child position: 1 forward, scaled by 2, turned to +x");
    ExpectNear(t.Forward(), {1, 0, 0}, "forward follows the parent's yaw");
    ExpectNear(t.Right(), {0, 0, -1}, "right of a +x forward is -z");
    ExpectNear(t.LossyScale(), {2, 2, 2}, "scale multiplies down");
    // The inverse takes the same steps backwards: (3, 2, 3) minus the offset is (2, 0, 0), turned
    // back (0, 0, 2), divided by the scale (0, 0, 1).
    ExpectNear(parent.GetTransform().InverseTransformPoint(t.Position()), {0, 0, 1}, "inverse point");
    // Directions and vectors leave out the parent's offset (1, 2, 3). They differ in scale: the
    // same input comes out with length 1 here and length 2 in the next check.
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0}, "vector keeps scale");
    ExpectNear(parent.GetTransform().InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");

    // The setter takes a world point but changes the local one: (1, 2, 7) minus (1, 2, 3) is (0,
    // 0, 4), turned back (-4, 0, 0), halved (-2, 0, 0).
    t.SetPosition({1, 2, 7});
    ExpectNear(t.LocalPosition(), {-2, 0, 0}, "setting world position solves the local one");
    // Under a parent turned by +90 degrees the local rotation has to become a turn of -90 for the
    // product to be the identity.
    t.SetRotation(IDENTITY_ROTATION);
    ExpectNear(t.Forward(), {0, 0, 1}, "setting world rotation undoes the parent's");
}

TEST(TransformTest, TranslateRotateAndLookAt) {
    World world;
    Transform& t = world.CreateObject("t").GetTransform();
    t.SetRotation(Euler(0, 90, 0));
    t.Translate({0, 0, 2});  // along own forward (+x)
    ExpectNear(t.Position(), {2, 0, 0}, "self-space translate");
    t.Translate({0, 1, 0}, Transform::Space::World);
    ExpectNear(t.Position(), {2, 1, 0}, "world-space translate");
    t.LookAt({2, 1, -5});
    ExpectNear(t.Forward(), {0, 0, -1}, "look at a point behind");
    t.SetPosition({1, 0, 0});
    t.SetRotation(IDENTITY_ROTATION);
    t.RotateAround({0, 0, 0}, Vec3::Up, 90);
    ExpectNear(t.Position(), {0, 0, -1}, "+x swings to -z about +y");
}

namespace {
// The world matrix composed from the local values up the chain, without any cache.
Matrix4 ComposedWorldMatrix(const Transform& transform) {
    // Each ancestor is multiplied on the left, so the object's own matrix acts on a point first
    // and the root's last. For `hand` this gives root * arm * hand.
    Matrix4 matrix = transform.LocalMatrix();
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
        matrix = parent->LocalMatrix() * matrix;
    return matrix;
}

// Checks the stored pose against one rebuilt from the local values at the time of the call. The
// rebuilt side follows Parent(), so it also holds after a reparenting.
void ExpectMatchesComposed(const Transform& transform, const std::string& what) {
    const Matrix4 expected = ComposedWorldMatrix(transform);
    const Matrix4& actual = transform.LocalToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-4f) << what;
        }
    }
    // Matrix4 is indexed column first, so expected[3] is the fourth column, which holds the
    // translation.
    ExpectNear(transform.Position(), Vector3(expected[3]), what.c_str());
    // Rotation is composed from the quaternions and not read from the matrix, since a scale such
    // as {2, 3, 1} above a turned child skews the matrix axes.
    Quaternion rotation = transform.LocalRotation();
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
        rotation = parent->LocalRotation() * rotation;
    ExpectNear(transform.Forward(), rotation * Vec3::Forward, what.c_str());
}

// root -> arm -> hand, and a second root `other`; every object is turned and offset.
struct Rig {
    // Has to stay the first member: members are initialised in order of declaration, and the
    // references below come from calls on this world.
    World world;
    SceneObject& root = world.CreateObject("root");
    SceneObject& arm = world.CreateObject("arm", &root);
    SceneObject& hand = world.CreateObject("hand", &arm);
    SceneObject& other = world.CreateObject("other");
    Rig() {
        for (SceneObject* object : {&root, &arm, &hand, &other}) {
            object->GetTransform().SetLocalPosition({1, 2, 0.5f});
            object->GetTransform().SetLocalEulerAngles({10, 30, 0});
        }
    }
};
}  // namespace

// Each change is made after the world poses were read (cached), then read again.
TEST(TransformTest, CachedWorldPoseFollowsEveryKindOfChange) {
    struct Case {
        const char* what;
        void (*change)(Rig&);
    };
    const Case cases[] = {
        {"root moved",
         [](Rig& r) {
             r.root.GetTransform().SetLocalPosition({5, 0, 0});
         }},
        {"arm turned",
         [](Rig& r) {
             r.arm.GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"root scaled",
         [](Rig& r) {
             r.root.GetTransform().SetLocalScale({2, 3, 1});
         }},
        {"arm rotated in self space",
         [](Rig& r) {
             r.arm.GetTransform().Rotate({0, 45, 0});
         }},
        {"arm moved in world space",
         [](Rig& r) {
             r.arm.GetTransform().SetPosition({-3, 1, 4});
         }},
        {"arm copied the other pose",
         [](Rig& r) { r.arm.GetTransform().CopyLocalFrom(r.other.GetTransform()); }},
        {"arm moved under other, local pose kept", [](Rig& r) { r.arm.SetParent(&r.other, false); }},
        {"arm moved under other, world pose kept", [](Rig& r) { r.arm.SetParent(&r.other, true); }},
        {"arm became a root", [](Rig& r) { r.arm.SetParent(nullptr, false); }},
        {"other moved under hand", [](Rig& r) { r.other.SetParent(&r.hand, false); }},
    };
    for (const Case& c : cases) {
        Rig rig;
        for (SceneObject* object : {&rig.root, &rig.arm, &rig.hand, &rig.other})
            ExpectMatchesComposed(object->GetTransform(), std::string("before: ") + c.what);
        c.change(rig);
        // All four are checked, not just the one changed: a move of root has to reach hand two
        // levels down, and in the last case other has three ancestors to compose.
        for (SceneObject* object : {&rig.root, &rig.arm, &rig.hand, &rig.other})
            ExpectMatchesComposed(object->GetTransform(), std::string(c.what) + ", " + object->Name());
        // LossyScale is expected to be the component-wise product of the local scales up the
        // chain, whatever the rotations. With root at {2, 3, 1} and arm and hand left at 1, hand
        // gets (2, 3, 1).
        Vector3 scale(1.0f);
        for (const Transform* t = &rig.hand.GetTransform(); t != nullptr; t = t->Parent())
            scale *= t->LocalScale();
        ExpectNear(rig.hand.GetTransform().LossyScale(), scale, c.what);
    }
}

// A transform's version moves past a sync point exactly when its world pose changed.
TEST(TransformTest, VersionMovesOnlyForTransformsWhoseWorldPoseChanged) {
    struct Case {
        const char* what;
        void (*change)(Rig&);
        bool root, arm, hand, other;  // which moved
    };
    const Case cases[] = {
        {"nothing but reads",
         [](Rig& r) {
             (void)r.hand.GetTransform().Position();
             (void)r.arm.GetTransform().TransformPoint({1, 1, 1});
             (void)r.root.GetTransform().InverseTransformPoint({1, 1, 1});
         },
         false, false, false, false},
        {"root moved",
         [](Rig& r) {
             r.root.GetTransform().SetLocalPosition({5, 0, 0});
         },
         true, true, true, false},
        {"arm turned",
         [](Rig& r) {
             r.arm.GetTransform().Rotate({0, 10, 0});
         },
         false, true, true, false},
        {"hand scaled",
         [](Rig& r) {
             r.hand.GetTransform().SetLocalScale({2, 2, 2});
         },
         false, false, true, false},
        {"other moved",
         [](Rig& r) {
             r.other.GetTransform().SetPosition({0, 9, 0});
         },
         false, false, false, true},
        {"arm reparented to other", [](Rig& r) { r.arm.SetParent(&r.other, false); }, false, true, true,
         false},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Read once so that the caches are fresh, as after a sync.
        for (SceneObject* object : {&rig.root, &rig.arm, &rig.hand, &rig.other})
            (void)object->GetTransform().Version();
        // Taken after the reads above, so a version given out while a stale cache was refreshed is
        // not above it, and only the change below can go past it.
        const uint64_t synced = rig.world.TransformVersion();
        // root and other have equal local poses, so moving arm under other with its local pose
        // kept leaves its world numbers as they were. The last case still expects arm and hand to
        // count as changed: reparenting itself moves the version.
        c.change(rig);
        EXPECT_EQ(rig.root.GetTransform().Version() > synced, c.root) << c.what << ": root";
        EXPECT_EQ(rig.arm.GetTransform().Version() > synced, c.arm) << c.what << ": arm";
        EXPECT_EQ(rig.hand.GetTransform().Version() > synced, c.hand) << c.what << ": hand";
        EXPECT_EQ(rig.other.GetTransform().Version() > synced, c.other) << c.what << ": other";
        // An object's version may not run ahead of the world's, or hand would still look changed
        // against a sync point taken right now.
        EXPECT_LE(rig.hand.GetTransform().Version(), rig.world.TransformVersion()) << c.what;
    }
    World world;
    const uint64_t before = world.TransformVersion();
    EXPECT_GT(world.CreateObject("new").GetTransform().Version(), before)
        << "a new transform counts as changed";
}

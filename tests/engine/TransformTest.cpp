// World and local space through a hierarchy of moved, rotated and scaled parents.
#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {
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
    ExpectNear(t.Position(), {3, 2, 3}, "child position: 1 forward, scaled by 2, turned to +x");
    ExpectNear(t.Forward(), {1, 0, 0}, "forward follows the parent's yaw");
    ExpectNear(t.Right(), {0, 0, -1}, "right of a +x forward is -z");
    ExpectNear(t.LossyScale(), {2, 2, 2}, "scale multiplies down");
    ExpectNear(parent.GetTransform().InverseTransformPoint(t.Position()), {0, 0, 1}, "inverse point");
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0}, "vector keeps scale");
    ExpectNear(parent.GetTransform().InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");

    t.SetPosition({1, 2, 7});
    ExpectNear(t.LocalPosition(), {-2, 0, 0}, "setting world position solves the local one");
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

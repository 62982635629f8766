// The standard humanoid's bone names, paths and rest pose.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"

using namespace engine;

// Builds the skeleton into a template, copies it, and looks the bones up again in the copy, which
// holds only if the hierarchy survives copying with its names and paths intact.
TEST(HumanoidSkeletonTest, BuildsEveryBoneAtItsPathAndFindsThemAgainInACopy) {
    World world;
    SceneObject& character = world.CreateTemplate("character");
    const HumanoidSkeleton built = HumanoidSkeleton::Build(world, character);
    ASSERT_TRUE(built.IsComplete());
    EXPECT_EQ(HumanoidSkeleton::Path(HumanoidBone::RightHand),
              "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand");
    EXPECT_EQ(HumanoidSkeleton::Path(HumanoidBone::Hips), "Hips");

    SceneObject* copy = world.Instantiate(character);
    const HumanoidSkeleton found = HumanoidSkeleton::Find(*copy);
    ASSERT_TRUE(found.IsComplete());
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones()) {
        EXPECT_EQ(found.Bone(info.bone)->Name(), info.name);
        // Guards against bones that still point into the template: the names would match there
        // too.
        EXPECT_TRUE(found.Bone(info.bone)->IsChildOf(*copy));
    }
    // An object without the bones gives an incomplete skeleton rather than a failure.
    EXPECT_FALSE(HumanoidSkeleton::Find(world.CreateObject("empty")).IsComplete());
}

// The same skeleton is built at heights 1.8 and 0.9, so every difference comes from the height
// argument.
TEST(HumanoidSkeletonTest, RestPoseScalesWithHeight) {
    World world;
    SceneObject& tall = world.CreateObject("tall");
    SceneObject& small = world.CreateObject("small");
    const HumanoidSkeleton a = HumanoidSkeleton::Build(world, tall, 1.8f);
    const HumanoidSkeleton b = HumanoidSkeleton::Build(world, small, 0.9f);
    const float headA = a.Bone(HumanoidBone::Head)->GetTransform().Position().y;
    const float headB = b.Bone(HumanoidBone::Head)->GetTransform().Position().y;
    // The head bone sits at nine tenths of the height: 0.9 * 1.8 = 1.62, and 0.81 for the small
    // one.
    EXPECT_NEAR(headA, 1.62f, 1e-4f);
    EXPECT_NEAR(headB, headA * 0.5f, 1e-4f);
    // Left is -x in a character facing +z.
    EXPECT_LT(a.Bone(HumanoidBone::LeftHand)->GetTransform().Position().x, -0.5f);
}

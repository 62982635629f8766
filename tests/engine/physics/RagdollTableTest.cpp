// Ragdoll tables as JSON: what the humanoid's table looks like written out and read
// back, and bad files refused with the member named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/RagdollTable.h"
#include "engine/physics/Rigidbody.h"
#include "tests/LogCapture.h"

using namespace engine;

// Runs a ragdoll table through JSON text and back, then builds a physics rig from the copy that
// was read, so a value lost on the way shows up in the bodies and joints. Hand-written texts
// follow: a partial one that must load with defaults, and broken ones that must fail, name the
// member and leave the target alone. The last test loads from a path that cannot be opened and
// looks at the captured log.
TEST(RagdollTableTest, HumanoidTableSurvivesJsonAndBuildsTheSameRagdoll) {
    RagdollTable written{HumanoidRagdoll::Table()};
    RagdollTable read;
    std::string error;
    ASSERT_TRUE(FromJsonText(ToJsonText(written), read, &error)) << error;
    ASSERT_EQ(read.bones.size(), written.bones.size());
    // Equal texts cover whatever the writer emits. A member it left out would be absent from both,
    // which the checks on the built rig can still catch.
    EXPECT_EQ(ToJsonText(read), ToJsonText(written));

    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    SceneObject& root = world.CreateObject("Character");
    HumanoidSkeleton::Build(world, root);
    // Built from the copy that was read, not from the original, so the mass and knee limit checked
    // below have been through JSON.
    RagdollRig* rig = RagdollBuilder::Build(root, read.bones);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->bodies.size(), 11u);
    EXPECT_NEAR(rig->TotalMass(), HumanoidRagdoll::TOTAL_MASS, 1e-3f);
    auto* knee =
        root.FindChild(HumanoidSkeleton::Path(HumanoidBone::RightLowerLeg))->GetComponent<HingeJoint>();
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(knee->maxAngle, 130.0f);
}

TEST(RagdollTableTest, MissingMembersKeepDefaultsAndBadOnesAreNamed) {
    RagdollTable table;
    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"bones": [{"bone": "Hips", "shape": "box", "size": [0.3, 0.2, 0.2]},
                                           {"bone": "Hips/Spine", "joint": "hinge", "maxAngle": 45}]})",
                             table, &error))
        << error;
    ASSERT_EQ(table.bones.size(), 2u);
    EXPECT_EQ(table.bones[0].shape, RagdollShape::Box);
    EXPECT_EQ(table.bones[0].size, (Vector3{0.3f, 0.2f, 0.2f}));
    EXPECT_EQ(table.bones[0].joint, RagdollJointType::None);
    EXPECT_EQ(table.bones[1].shape, RagdollShape::Capsule);
    EXPECT_EQ(table.bones[1].joint, RagdollJointType::Hinge);
    EXPECT_EQ(table.bones[1].maxAngle, 45.0f);
    // Compared with a fresh spec rather than a number, so the check follows the default if it
    // changes.
    EXPECT_EQ(table.bones[1].minAngle, RagdollBoneSpec{}.minAngle);

    // Paths count from zero, so a bad shape on the second bone is bones.1.shape. A vector is
    // refused as a whole: the path ends at axis, not at its second element. 1e300 is a valid JSON
    // number but far beyond what a float holds.
    const struct {
        const char* text;
        const char* member;
    } bad[] = {
        {R"([])", ""},
        {R"({"bones": {}})", "bones"},
        {R"({"bones": [7]})", "bones.0"},
        {R"({"bones": [{"shape": "box"}]})", "bones.0.bone"},
        {R"({"bones": [{"bone": "Hips"}, {"bone": "Hips/Spine", "shape": "cube"}]})", "bones.1.shape"},
        {R"({"bones": [{"bone": "Hips", "size": [1, 2]}]})", "bones.0.size"},
        {R"({"bones": [{"bone": "Hips", "axis": [1, "up", 0]}]})", "bones.0.axis"},
        {R"({"bones": [{"bone": "Hips", "mass": "heavy"}]})", "bones.0.mass"},
        {R"({"bones": [{"bone": "Hips", "direction": 1e300}]})", "bones.0.direction"},
        {R"({"bones": [{"bone": "Hips", "center": [0, 1e300, 0]}]})", "bones.0.center"},
        {R"({"bones": [{"bone": "Hips"})", ""},
    };
    for (const auto& c : bad) {
        RagdollTable kept = table;
        // Otherwise a message from the previous row could satisfy the search below.
        error.clear();
        EXPECT_FALSE(FromJsonText(c.text, kept, &error)) << c.text;
        EXPECT_NE(error.find(c.member), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(kept.bones.size(), 2u) << c.text;  // left as it was
    }
}

TEST(RagdollTableTest, UnreadableFileLogsItsName) {
    // Has to exist before the load, or the error would be logged with nothing capturing it.
    LogCapture log;
    RagdollTable table;
    EXPECT_FALSE(LoadJsonFile("/nonexistent/ragdoll.json", table));
    // Stops the test here if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("ragdoll.json"), std::string::npos);
}

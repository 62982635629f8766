/*
 * Checks that controller JSON turns into parameters, layers, states and transitions, and that
 * faulty JSON is refused with a useful message. FromText gets its clips through a function the
 * caller passes in, so the text tests use KnownClips and need no files. LoadFile reads the
 * controller and its clips from disk and reports to the log. The last two tests play the shipped
 * controllers on a real scene, so a change to those assets can fail them too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AnimationTestRig.h"
#include "LogCapture.h"
#include "engine/animation/AnimationClipLoader.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/BlendShapes.h"

namespace {

using engine::AnimatorControllerLoader;

// Clip lookup handed to FromText. It knows one name; for others it returns null and fills the
// error, which the loader is expected to pass on in its own message.
std::shared_ptr<const engine::AnimationClip> KnownClips(const std::string& name, std::string* error) {
    if (name == "hold.clip.json") return HoldClip("Hips", 30.0f);
    *error = "no such clip";
    return nullptr;
}

// One text that uses each parameter type, a state without a clip, a default state that is not the
// first, both kinds of transition source and a masked second layer.
const char* const GOOD = R"({
    "parameters": [{"name": "Aiming", "type": "bool", "default": true}, {"name": "Shoot", "type": "trigger"},
                   {"name": "Pose", "type": "int", "default": 2}, {"name": "Rate", "type": "float", "default": 0.5}],
    "layers": [
        {"defaultState": "Hold",
         "states": [{"name": "Empty"}, {"name": "Hold", "clip": "hold.clip.json", "speed": 2, "loop": false,
                                         "speedParameter": "Rate"}],
         "transitions": [
             {"from": "Hold", "to": "Empty", "duration": 0.5, "exitTime": 0.75,
              "conditions": [{"parameter": "Pose", "mode": "greater", "value": 1}]},
             {"anyState": true, "to": "Hold", "canTransitionToSelf": true,
              "conditions": [{"parameter": "Shoot", "mode": "trigger"}]}]},
        {"name": "Upper", "weight": 0.5, "mask": [{"path": "Hips/Spine"}, {"path": "Hips", "children": false}],
         "states": [{"name": "Aim", "clip": "hold.clip.json"}]}]
})";

TEST(AnimatorControllerLoaderTest, ReadsParametersLayersStatesAndTransitions) {
    std::string error;
    auto controller = AnimatorControllerLoader::FromText(GOOD, "good", KnownClips, &error);
    ASSERT_NE(controller, nullptr) << error;
    EXPECT_EQ(controller->Name(), "good");
    ASSERT_EQ(controller->Parameters().size(), 4u);
    // Parameter defaults are kept as floats whatever the declared type, so the int 2 reads back as
    // 2.0.
    EXPECT_EQ(controller->FindParameter("Pose")->defaultValue, 2.0f);
    ASSERT_EQ(controller->LayerCount(), 2u);
    const engine::AnimatorLayer& base = controller->Layer(0);
    // The text names the default state; the layer stores its index, and Hold is the second state.
    EXPECT_EQ(base.defaultState, 1);
    EXPECT_EQ(base.states[1].speed, 2.0f);
    EXPECT_FALSE(base.states[1].loop);
    EXPECT_EQ(base.states[1].speedParameter, "Rate");
    EXPECT_EQ(base.states[0].clip, nullptr);
    ASSERT_EQ(base.transitions.size(), 2u);
    // The flag is set because the text gives an exitTime.
    EXPECT_TRUE(base.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(base.transitions[0].exitTime, 0.75f);
    EXPECT_EQ(base.transitions[0].conditions[0].mode, engine::ConditionMode::Greater);
    // A transition with anyState has no source state, so its from field holds a marker instead of
    // an index.
    EXPECT_EQ(base.transitions[1].from, engine::AnimatorTransition::ANY_STATE);
    EXPECT_TRUE(base.transitions[1].canTransitionToSelf);
    const engine::AnimatorLayer& upper = controller->Layer(1);
    EXPECT_EQ(upper.name, "Upper");
    EXPECT_FLOAT_EQ(upper.weight, 0.5f);
    // Hips/Spine brings in what lies below it. Hips is listed with children false, so it matches
    // alone and the leg under it stays outside the mask.
    EXPECT_TRUE(upper.mask.Contains("Hips/Spine/Chest"));
    EXPECT_TRUE(upper.mask.Contains("Hips"));
    EXPECT_FALSE(upper.mask.Contains("Hips/LeftUpperLeg"));
}

TEST(AnimatorControllerLoaderTest, BadControllersAreRefusedNamingTheProblem) {
    // Two valid states shared by the cases whose fault lies elsewhere. Without them, those texts
    // would be refused for having no states and never reach the fault under test.
    const std::string state = R"("states": [{"name": "A"}, {"name": "B"}])";
    struct Case {
        // A string and not a pointer, because many texts are joined together from pieces at run
        // time.
        std::string text;
        const char* mentions;
    };
    // Some cases guard rules that are not plain from the format. The first layer is the base and
    // may not have a mask. A transition with neither a condition nor an exit time would fire every
    // frame. A float cannot be tested with equals, and greater needs a value to compare with. An
    // int default must be whole, so 1.5 is refused. Names of states and of parameters may not
    // repeat.
    const Case cases[] = {
        {"not json", "parse"},
        {R"({"parameters": []})", "layers"},
        {R"({"layers": []})", "base layer"},
        {R"({"layers": [{"states": []}]})", "no states"},
        {R"({"layers": [{"name": "Base", "mask": [{"path": "Hips"}], "states": [{"name": "A"}]}]})",
         "base layer"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "twice"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "gone.clip.json"}]}]})", "no such clip"},
        {R"({"layers": [{"states": [{"name": "A", "speedParameter": "Nope"}]}]})", "Nope"},
        {R"({"layers": [{"defaultState": "C", )" + state + "}]}", "no state 'C'"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{)" + state + "}]}", "vector"},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "layers": [{)" + state + "}]}",
         "whole"},
        {R"({"parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "bool"}], "layers": [{)" +
             state + "}]}",
         "twice"},
        {R"({"layers": [{)" + state + R"(, "transitions": [{"from": "A", "to": "B"}]}]})", "every frame"},
        {R"({"layers": [{)" + state + R"(, "transitions": [{"to": "B", "exitTime": 1}]}]})", "anyState"},
        {R"({"layers": [{)" + state + R"(, "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
         "'Z'"},
        {R"({"layers": [{)" + state +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Q", "mode": "true"}]}]}]})",
         "not declared"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{)" + state +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "equals", "value": 1}]}]}]})",
         "cannot test"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{)" + state +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "greater"}]}]}]})",
         "value"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "layers": [{)" + state +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "yes"}]}]}]})",
         "'yes'"},
        {R"({"layers": [{)" + state + R"(}, {"name": "U", "weight": 2, "states": [{"name": "A"}]}]})",
         "0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(AnimatorControllerLoader::FromText(c.text, "bad", KnownClips, &error), nullptr);
        // The message is printed on failure, so a changed wording can be told from a wrong
        // refusal.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AnimatorControllerLoaderTest, BrokenClipFileFailsTheControllerWithOneLine) {
    const auto folder = std::filesystem::temp_directory_path() / "freefall_controller_loader_test";
    std::filesystem::create_directories(folder);
    // Writes one text file into the test folder and closes it, so the loader finds it complete.
    auto write = [&folder](const char* name, const char* text) {
        std::FILE* file = std::fopen((folder / name).string().c_str(), "w");
        std::fputs(text, file);
        std::fclose(file);
    };
    // The wrap value is a number where a word is expected, so the clip is readable JSON but not a
    // valid clip.
    write("broken.clip.json", R"({"wrap": 3})");
    // The clip is given by bare file name and lies beside the controller, so the loader has to
    // look in the controller's own folder.
    write("c.controller.json", R"({"layers": [{"states": [{"name": "A", "clip": "broken.clip.json"}]}]})");
    const std::string path = (folder / "c.controller.json").string();
    LogCapture log;
    EXPECT_EQ(AnimatorControllerLoader::LoadFile(path), nullptr);
    // The clip's failure must travel up into the controller's message. If each loader logged for
    // itself there would be two lines, and the first would not say which controller was affected.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("broken.clip.json"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("wrap"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// The shipped assets: every file loads, binds to the standard humanoid without a
// warning, and the skydiver's upper body aims and shoots over the falling pose.
TEST(AnimatorControllerLoaderTest, ShippedAssetsLoadAndPlayOnTheStandardHumanoid) {
    const std::filesystem::path folder = std::filesystem::path(FREEFALL_SOURCE_DIR) / "content/animations";
    // Opened before the first load and checked at the very end, so it covers loading, binding and
    // playing.
    LogCapture log;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        // Other files in the folder are passed over. The loop finds assets by their ending, so new
        // clips and controllers are tested without a change here.
        if (path.ends_with(".clip.json")) {
            EXPECT_NE(engine::AnimationClipLoader::LoadFile(path), nullptr);
        } else if (path.ends_with(".controller.json")) {
            EXPECT_NE(AnimatorControllerLoader::LoadFile(path), nullptr);
        }
    }
    auto skydiver = AnimatorControllerLoader::LoadFile((folder / "skydiver.controller.json").string());
    ASSERT_NE(skydiver, nullptr);
    AnimationTestRig rig;
    EventLog& events = rig.root.AddComponent<EventLog>();
    rig.animator.SetController(skydiver);
    rig.world.StepFixed(30);
    const engine::Transform& rightArm = rig.BoneTransform(engine::HumanoidBone::RightUpperArm);
    // Keeps the falling rotation as a value, because rightArm is a reference to a bone that goes
    // on moving.
    const engine::Quaternion falling = rightArm.LocalRotation();
    // The upper layer starts in a state called Empty, leaving the arm to the falling pose until
    // Aiming is set.
    EXPECT_EQ(rig.animator.CurrentStateName(1), "Empty");

    rig.animator.SetBool("Aiming", true);
    // Long enough for the upper layer to reach Aim, while the base layer must remain in its
    // falling state throughout.
    rig.world.StepFixed(40);
    EXPECT_EQ(rig.animator.CurrentStateName(0), "FallingIdle");
    EXPECT_EQ(rig.animator.CurrentStateName(1), "Aim");
    // The aim points the gun arm forward, far from the falling pose.
    EXPECT_GT(engine::Angle(rightArm.LocalRotation(), falling), 60.0f);
    rig.animator.SetTrigger("Shoot");
    // Three frames, 0.05 s, are enough for the trigger to be taken and for the shot's event to
    // arrive. Comparing the whole list also shows that no other event was heard before it.
    rig.world.StepFixed(3);
    EXPECT_EQ(rig.animator.CurrentStateName(1), "Shoot");
    EXPECT_EQ(events.names, (std::vector<std::string>{"Recoil"}));
    rig.world.StepFixed(30);
    // Nothing is set to end the shot; the layer must return to Aim by itself, and the trigger must
    // not start it again.
    EXPECT_EQ(rig.animator.CurrentStateName(1), "Aim");
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(AnimatorControllerLoaderTest, ShippedEnemyLookDrivesTheBeardAndTheDeadFace) {
    const std::filesystem::path folder = std::filesystem::path(FREEFALL_SOURCE_DIR) / "content/animations";
    auto look = AnimatorControllerLoader::LoadFile((folder / "enemy_look.controller.json").string());
    ASSERT_NE(look, nullptr);
    engine::World world;
    // The blend shapes and the animator sit on the same object here, with no skeleton at all.
    engine::SceneObject& body = world.CreateObject("Body");
    auto& shapes = body.AddComponent<engine::BlendShapes>();
    shapes.AddShape("Beard");
    shapes.AddShape("Dead");
    auto& animator = body.AddComponent<engine::Animator>();
    LogCapture log;
    animator.SetController(look);
    // Set before the first step, so the first frame already shows the beard at full weight without
    // a fade.
    animator.SetBool("HasBeard", true);
    world.StepFixed();
    EXPECT_EQ(shapes.Weight("Beard"), 100.0f);
    EXPECT_EQ(shapes.Weight("Dead"), 0.0f);
    animator.SetBool("Dead", true);
    world.StepFixed(10);  // half of the 0.3 s fade
    // The fade lasts 18 frames, about 5.6 of weight in each. The tolerance of 4 is smaller than
    // that, so a fade that runs one frame early or late fails here.
    EXPECT_NEAR(shapes.Weight("Dead"), 50.0f, 4.0f);
    // Thirty frames in all go well past the fade's end, so the weight must be exactly 100, and the
    // beard must have kept its own value meanwhile.
    world.StepFixed(20);
    EXPECT_EQ(shapes.Weight("Dead"), 100.0f);
    EXPECT_EQ(shapes.Weight("Beard"), 100.0f);
    // Back from the pool: the face is alive again and the next enemy may be shaven.
    animator.SetBool("Dead", false);
    animator.SetBool("HasBeard", false);
    // One frame has to clear both shapes. A fade back to life would show the old face on an enemy
    // that is already in use again.
    world.StepFixed();
    EXPECT_EQ(shapes.Weight("Dead"), 0.0f);
    EXPECT_EQ(shapes.Weight("Beard"), 0.0f);
    EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace

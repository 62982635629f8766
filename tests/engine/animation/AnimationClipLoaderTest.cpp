/*
 * Checks how clip JSON becomes an AnimationClip and how bad input is turned away. The text tests
 * call FromText with a fallback name and an error string, so they can read the exact message
 * without touching the disk. The file test goes through LoadFile, which takes no error string and
 * reports to the log, so it captures the log instead. On both routes a refusal is a null clip plus
 * a message that points at the fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "engine/animation/AnimationClipLoader.h"

namespace {

using engine::AnimationClipLoader;

// The position keys and the events are listed latest first, so the test also shows that the loaded
// clip is in time order whatever the order in the text.
TEST(AnimationClipLoaderTest, ReadsEveryKindOfTrackAndEvent) {
    const std::string text = R"({
        "length": 2.0, "wrap": "once",
        "bones": [
            {"path": "Hips", "position": [{"t": 1, "value": [0, 2, 0]}, {"t": 0, "value": [0, 1, 0]}],
             "rotation": [{"t": 0, "euler": [0, 90, 0]}, {"t": 1, "quat": [0, 0, 0, 2]}]},
            {"path": "Hips/Spine", "interpolation": "step", "scale": [{"t": 0.5, "value": [2, 2, 2]}]}],
        "floats": [
            {"path": "Body", "blendShape": "Beard", "keys": [{"t": 0, "value": 0}, {"t": 1, "value": 100}]},
            {"path": "Body", "material": "_Dissolve", "keys": [{"t": 0, "value": 1}]}],
        "events": [{"t": 1.5, "name": "Late"}, {"t": 0.25, "name": "Early"}]
    })";
    std::string error;
    auto clip = AnimationClipLoader::FromText(text, "fallback", &error);
    ASSERT_NE(clip, nullptr) << error;
    // The text gives no name, so the clip takes the one passed in.
    EXPECT_EQ(clip->Name(), "fallback");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    EXPECT_EQ(clip->GetWrapMode(), engine::WrapMode::Once);
    ASSERT_EQ(clip->Bones().size(), 2u);
    const engine::BoneTracks& hips = clip->Bones()[0];
    // Half way between y = 1 at 0 s and y = 2 at 1 s.
    EXPECT_FLOAT_EQ(engine::AnimationClip::Sample(hips.position, 0.5f).y, 1.5f);
    EXPECT_LT(engine::Angle(engine::AnimationClip::Sample(hips.rotation, 0.0f), engine::Euler(0, 90, 0)),
              0.01f);
    EXPECT_LT(engine::Angle(hips.rotation.keys[1].value, engine::IDENTITY_ROTATION), 0.01f);  // normalised
    // The text sets the interpolation once on the bone, and the bone's scale track has to receive
    // it.
    EXPECT_EQ(clip->Bones()[1].scale.interpolation, engine::KeyInterpolation::Step);
    ASSERT_EQ(clip->Floats().size(), 2u);
    EXPECT_EQ(clip->Floats()[0].target, engine::FloatTarget::BlendShape);
    EXPECT_EQ(clip->Floats()[1].property, "_Dissolve");
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].name, "Early");
}

// Each case is a small text with one fault and a piece of the message it must produce. Comparing
// only a fragment leaves the wording free to change, as long as the message keeps the offending
// key, value or position, such as bones[0].rotation[0] for a key without a time.
TEST(AnimationClipLoaderTest, BadTextIsRefusedNamingTheProblem) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // A misspelt key such as lenght is refused, because skipping it would leave a default in force
    // with no sign of it. 1e39 is valid JSON and fits a double but lies above the largest float,
    // about 3.4e38. A quaternion of four zeros has no direction to normalise.
    const Case cases[] = {
        {"{", "parse"},
        {"[1, 2]", "must be an object"},
        {R"({"lenght": 2})", "lenght"},
        {R"({"length": -1})", "length"},
        {R"({"length": "2"})", "length"},
        {R"({"wrap": "pingpong"})", "pingpong"},
        {R"({"bones": {}})", "bones"},
        {R"({"bones": [{"rotation": [{"t": 0, "euler": [0, 0, 0]}]}]})", "path"},
        {R"({"bones": [{"path": "Hips"}]})", "no keys"},
        {R"({"bones": [{"path": "Hips", "rotaton": []}]})", "rotaton"},
        {R"({"bones": [{"path": "Hips", "rotation": [{"euler": [0, 0, 0]}]}]})", "bones[0].rotation[0]"},
        {R"({"bones": [{"path": "Hips", "rotation": [{"t": -1, "euler": [0, 0, 0]}]}]})", "rotation[0].t"},
        {R"({"bones": [{"path": "Hips", "rotation": [{"t": 0, "euler": [0, 0]}]}]})", "euler"},
        {R"({"bones": [{"path": "Hips", "rotation": [{"t": 0, "quat": [0, 0, 0, 0]}]}]})", "all zero"},
        {R"({"bones": [{"path": "Hips", "rotation": [{"t": 0, "euler": [0, 0, 0], "quat": [0, 0, 0, 1]}]}]})",
         "one of"},
        {R"({"bones": [{"path": "Hips", "position": [{"t": 0, "value": [0, 1e39, 0]}]}]})", "out of range"},
        {R"({"bones": [{"path": "Hips", "interpolation": "cubic", "scale": [{"t": 0, "value": [1, 1, 1]}]}]})",
         "cubic"},
        {R"({"floats": [{"path": "Body", "keys": [{"t": 0, "value": 1}]}]})", "blendShape"},
        {R"({"floats": [{"path": "Body", "blendShape": "", "keys": [{"t": 0, "value": 1}]}]})", "empty"},
        {R"({"floats": [{"path": "Body", "material": "_A", "keys": []}]})", "no keys"},
        {R"({"events": [{"t": 0.5}]})", "name"},
        {R"({"length": 1, "events": [{"t": 1.5, "name": "Late"}]})", "past the length"},
    };
    for (const Case& c : cases) {
        // All cases share the same two checks, so a failure needs the text to show which case it
        // was.
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(AnimationClipLoader::FromText(c.text, "bad", &error), nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AnimationClipLoaderTest, BadOrMissingFileLogsOneLineNamingIt) {
    const auto folder = std::filesystem::temp_directory_path() / "freefall_clip_loader_test";
    std::filesystem::create_directories(folder);
    const std::string bad = (folder / "broken.clip.json").string();
    {
        std::FILE* file = std::fopen(bad.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // This parses as JSON but gives rotation the wrong type, so the refusal comes from reading
        // the content, not from the parser.
        std::fputs(R"({"bones": [{"path": "Hips", "rotation": "no"}]})", file);
        std::fclose(file);
    }
    for (const std::string& path : {bad, (folder / "missing.clip.json").string()}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the count of one belongs to this file alone.
        LogCapture log;
        EXPECT_EQ(AnimationClipLoader::LoadFile(path), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    }
    std::filesystem::remove_all(folder);
    // The folders and the whole .clip.json ending are removed, not just the last extension.
    EXPECT_EQ(AnimationClipLoader::NameFromPath("a/b/free_fall.clip.json"), "free_fall");
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "engine/Json.h"

namespace freefall_json_test {

struct Track {
    std::string name = "untitled";
    int frames = 0;
};
ENGINE_JSON_RECORD(Track, name, frames)

struct Recording {
    int version = 2;
    std::string zeta = "z";
    float speed = 1.5f;
    bool looping = true;
    std::vector<Track> tracks;
    Track main;
};
ENGINE_JSON_RECORD(Recording, version, zeta, speed, looping, tracks, main)

}  // namespace freefall_json_test

namespace {

using freefall_json_test::Recording;
using freefall_json_test::Track;

TEST(JsonTest, RoundTripKeepsDeclarationOrder) {
    Recording recording;
    recording.version = 7;
    recording.zeta = "last letter, first member";
    recording.tracks = {{"left", 3}, {"right", 4}};
    recording.main = {"main", 9};

    const std::string text = engine::ToJsonText(recording, true);
    EXPECT_EQ(
        text,
        R"({"version":7,"zeta":"last letter, first member","speed":1.5,"looping":true,)"
        R"("tracks":[{"name":"left","frames":3},{"name":"right","frames":4}],"main":{"name":"main","frames":9}})");

    Recording read;
    std::string error;
    ASSERT_TRUE(engine::FromJsonText(text, read, &error)) << error;
    EXPECT_EQ(read.version, 7);
    EXPECT_EQ(read.zeta, recording.zeta);
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks[1].name, "right");
    EXPECT_EQ(read.main.frames, 9);
}

TEST(JsonTest, MissingMembersKeepDefaults) {
    Recording read;
    ASSERT_TRUE(engine::FromJsonText(R"({"zeta":"set","main":{"frames":5},"unknown":1})", read, nullptr));
    EXPECT_EQ(read.zeta, "set");
    EXPECT_EQ(read.version, 2);
    EXPECT_FLOAT_EQ(read.speed, 1.5f);
    EXPECT_TRUE(read.looping);
    EXPECT_EQ(read.main.name, "untitled");
    EXPECT_EQ(read.main.frames, 5);
}

TEST(JsonTest, BadInputIsReportedWithoutThrowingAndLeavesTheTargetAlone) {
    struct Case {
        const char* text;
        const char* expectedInError;
    };
    const std::vector<Case> cases = {
        {R"({"version": )", "not valid JSON"},
        {R"({"version": "seven"})", "member 'version'"},
        {R"({"main": {"frames": [1]}})", "member 'main.frames'"},
        {R"({"tracks": [{"name": 4}]})", "member 'tracks"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recording read;
        read.zeta = "untouched";
        std::string error;
        EXPECT_FALSE(engine::FromJsonText(c.text, read, &error));
        EXPECT_NE(error.find(c.expectedInError), std::string::npos) << error;
        EXPECT_EQ(read.zeta, "untouched");
    }
}

TEST(JsonTest, FilesSaveAndLoadAndBadFilesGiveOneErrorNamingThem) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("track.ir");
    ASSERT_TRUE(engine::SaveJsonFile(path, Track{"saved", 12}, true));
    EXPECT_EQ(engine::FileSystem::ReadText(path).value_or(""), "{\"name\":\"saved\",\"frames\":12}\n");
    Track loaded;
    ASSERT_TRUE(engine::LoadJsonFile(path, loaded));
    EXPECT_EQ(loaded.name, "saved");

    const std::string broken = dataDir.File("broken.save");
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(broken, "{\"name\": \"cut off"));
    for (const std::string& bad : {broken, dataDir.File("missing.save")}) {
        LogCapture log;
        Track target;
        EXPECT_FALSE(engine::LoadJsonFile(bad, target));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("'" + bad + "'"), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(target.name, "untitled");
    }
}

}  // namespace

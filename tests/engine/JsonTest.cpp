/*
 * Checks the JSON layer from records up to files. A record's members are written in the order
 * given to ENGINE_JSON_RECORD, and reading fills in only the members present in the text. Text,
 * CBOR bytes and files each have their own entry point, and bad input makes it return false with a
 * message, which for files goes to the log. Tests of refused records put a known value in the
 * target, or rely on its defaults, and check that it survives the failed read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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
// The macro needs each member by name, since C++ cannot list them itself. A member added to the
// struct but not here is neither written nor read.
ENGINE_JSON_RECORD(Track, name, frames)

struct Recording {
    int version = 2;
    std::string zeta = "z";
    float speed = 1.5f;
    bool looping = true;
    std::vector<Track> tracks;
    Track main;
};
// Here zeta stands before speed, so the expected text would not match if members were sorted by
// name.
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

    // Passing true gives the compact form, with no spaces or line breaks between members.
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
    // The nested record is only partly given: frames becomes 5 while its name keeps the default.
    // The unknown member is skipped, and the error pointer may be null.
    ASSERT_TRUE(engine::FromJsonText(R"({"zeta":"set","main":{"frames":5},"unknown":1})", read, nullptr));
    EXPECT_EQ(read.zeta, "set");
    // The defaults 2, 1.5 and true differ from zeroed values, so a member that was cleared cannot
    // pass for one that was kept.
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
    // A message gives the path to the member, joined with dots for nested records. Text that does
    // not parse, or whose top level is not an object, has no member to name. The tracks case
    // leaves the quote open, so whatever follows in the path is accepted.
    const std::vector<Case> cases = {
        {R"({"version": )", "not valid JSON"},
        {R"({"version": "seven"})", "member 'version'"},
        {R"({"main": {"frames": [1]}})", "member 'main.frames'"},
        {R"({"main": 5})", "member 'main': expected an object"},
        {R"({"tracks": [{"name": 4}]})", "member 'tracks"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recording read;
        // None of the inputs mentions zeta, so it changes only if a failed read resets or replaces
        // the target.
        read.zeta = "untouched";
        std::string error;
        EXPECT_FALSE(engine::FromJsonText(c.text, read, &error));
        EXPECT_NE(error.find(c.expectedInError), std::string::npos) << error;
        EXPECT_EQ(read.zeta, "untouched");
    }
}

// Covers a signed int, a narrow unsigned type, a float and list elements, each with its own range
// to check.
struct Counters {
    int coins = 0;
    uint8_t lives = 3;
    float speed = 1.0f;
    std::vector<int16_t> stars;
};
ENGINE_JSON_RECORD(Counters, coins, lives, speed, stars)

TEST(JsonTest, NumbersTheirMemberCannotHoldAreRefusedNamingTheMember) {
    // Plain casts would hide these: 256 would become 0 and -1 would become 255 in a uint8_t, and
    // 40000 is above the int16_t limit of 32767. 2147483648 is one more than an int holds, also
    // when written as a float, and 1e39 is beyond the float range of about 3.4e38.
    const struct {
        const char* text;
        const char* member;
    } refused[] = {
        {R"({"coins": 1e300})", "coins"},
        {R"({"coins": -1e300})", "coins"},
        {R"({"coins": 2147483648})", "coins"},
        {R"({"coins": -2147483649})", "coins"},
        {R"({"coins": 18446744073709551615})", "coins"},
        {R"({"coins": 2147483648.0})", "coins"},
        {R"({"lives": -1})", "lives"},
        {R"({"lives": 256})", "lives"},
        {R"({"speed": 1e39})", "speed"},
        {R"({"stars": [1, 2, 40000]})", "stars"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        Counters read;
        // No input sets coins to 5. In the lives, speed and stars cases coins is absent from the
        // text, so there it also shows that nothing else in the target was touched.
        read.coins = 5;
        std::string error;
        EXPECT_FALSE(engine::FromJsonText(c.text, read, &error));
        EXPECT_NE(error.find("member '" + std::string(c.member) + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
        EXPECT_EQ(read.coins, 5);
    }

    // The edges themselves still read, and a whole-valued float reads into an integer.
    Counters read;
    ASSERT_TRUE(engine::FromJsonText(
        R"({"coins": -2147483648, "lives": 255, "speed": -3.4e38, "stars": [-32768, 32767]})", read,
        nullptr));
    EXPECT_EQ(read.coins, std::numeric_limits<int>::min());
    EXPECT_EQ(read.lives, 255);
    EXPECT_EQ(read.stars, (std::vector<int16_t>{-32768, 32767}));
    // A double holds 2147483647 exactly, so the value arrives without rounding past the limit.
    ASSERT_TRUE(engine::FromJsonText(R"({"coins": 2147483647.0})", read, nullptr));
    EXPECT_EQ(read.coins, std::numeric_limits<int>::max());
}

// Text nested this deep is refused before anything is built, even where the deep part
// sits in a member the record does not read.
TEST(JsonTest, NestingDeeperThanTheLimitIsRefused) {
    // The surrounding object counts as a level too: depth arrays make depth + 1 levels.
    // MAX_JSON_DEPTH - 1 arrays therefore just reach the limit, and MAX_JSON_DEPTH arrays are one
    // too many.
    const auto nested = [](int depth) {
        return R"({"coins": 1, "extra": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    Counters read;
    std::string error;
    EXPECT_TRUE(engine::FromJsonText(nested(engine::MAX_JSON_DEPTH - 1), read, &error)) << error;
    for (int depth : {engine::MAX_JSON_DEPTH, 100000}) {
        read.coins = 7;
        EXPECT_FALSE(engine::FromJsonText(nested(depth), read, &error));
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
        EXPECT_EQ(read.coins, 7);
    }
}

TEST(JsonTest, BinaryFormRefusesBadUtf8AndDeepNesting) {
    // {"a": <text>} in CBOR, with the text's bytes as given.
    const auto mapWithText = [](std::vector<uint8_t> text) {
        // Adding the length to 0x60 works for texts of up to 23 bytes; CBOR stores longer lengths
        // in another form.
        std::vector<uint8_t> bytes = {0xA1, 0x61, 'a', static_cast<uint8_t>(0x60 + text.size())};
        for (uint8_t byte : text) bytes.push_back(byte);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"stray continuation byte", mapWithText({0x80}), "UTF-8"},
        {"overlong slash", mapWithText({0xC0, 0xAF}), "UTF-8"},
        {"surrogate", mapWithText({0xED, 0xA0, 0x80}), "UTF-8"},
        {"above U+10FFFF", mapWithText({0xF4, 0x90, 0x80, 0x80}), "UTF-8"},
        {"cut sequence", mapWithText({'x', 0xE2, 0x82}), "UTF-8"},
        {"bad key", {0xA1, 0x61, 0xFF, 0xF6}, "UTF-8"},
        {"deep arrays",
         [] {
             // Each of these bytes opens one more array, so a small payload nests 50000 deep.
             std::vector<uint8_t> deep(50000, 0x81);
             deep.push_back(0xF6);
             return deep;
         }(),
         "nested deeper than"},
        {"truncated", {0xA1, 0x61}, "damaged payload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::OrderedJson json;
        std::string error;
        EXPECT_FALSE(engine::json_detail::ParseCbor(c.bytes.data(), c.bytes.size(), json, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    engine::OrderedJson json;
    // The text mixes characters of one, two, three and four bytes, 10 bytes in all, so the UTF-8
    // check must let each length through.
    const std::vector<uint8_t> good =
        mapWithText({'n', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80});
    ASSERT_TRUE(engine::json_detail::ParseCbor(good.data(), good.size(), json, nullptr));
    EXPECT_EQ(json["a"], "n\u00e9\u20ac\U0001F600");
}

TEST(JsonTest, FilesSaveAndLoadAndBadFilesGiveOneErrorNamingThem) {
    TestDataDir dataDir;
    const std::string path = dataDir.File("track.ir");
    ASSERT_TRUE(engine::SaveJsonFile(path, Track{"saved", 12}, true));
    // The file holds the compact text followed by a newline.
    EXPECT_EQ(engine::FileSystem::ReadText(path).value_or(""), "{\"name\":\"saved\",\"frames\":12}\n");
    Track loaded;
    ASSERT_TRUE(engine::LoadJsonFile(path, loaded));
    EXPECT_EQ(loaded.name, "saved");

    const std::string broken = dataDir.File("broken.save");
    // Written as raw text because the JSON writer would not produce a cut-off object.
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(broken, "{\"name\": \"cut off"));
    const std::string huge = dataDir.File("huge.json");
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(huge, R"({"name": "big", "frames": 1e300})"));
    // The last path is never written, so a file that is absent is held to the same rules as a
    // damaged one.
    for (const std::string& bad : {broken, huge, dataDir.File("missing.save")}) {
        // Made anew for each file, so the count of one error belongs to that load alone.
        LogCapture log;
        Track target;
        EXPECT_FALSE(engine::LoadJsonFile(bad, target));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("'" + bad + "'"), std::string::npos) << log.Errors()[0];
        // Only this file is valid JSON, so only here is there a member to name.
        if (bad == huge) {
            EXPECT_NE(log.Errors()[0].find("member 'frames'"), std::string::npos) << log.Errors()[0];
        }
        EXPECT_EQ(target.name, "untitled");
    }
}

}  // namespace

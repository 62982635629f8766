// Writing and reading save files: conflict modes, the JSON layout, damaged files and
// the binary envelope's checks.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "foundation/SerializationManager.h"

using VelmoraTools::ExistingFileResolveMode;
using VelmoraTools::SerializationManager;

namespace {

// Writes a small record as JSON or as a binary envelope, reads it back and compares the bytes on
// disk, the returned values and the exact log lines. The conflict tests show how each mode picks
// its target path when a file is already there. The damage tests overwrite a file with broken
// content and expect an ordinary failure with one logged error for each read. Read and Exists look
// at the files without going through the manager.
struct Sample {
    int level = 0;
    std::string name = "none";
};
ENGINE_JSON_RECORD(Sample, level, name)

std::string Read(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk; a file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace

TEST(SerializationManagerTest, IncrementWritesNextToExistingFiles) {
    TestDataDir data;
    const std::string path = data.File("a.save");
    // No file exists yet, so the plain name is used; the next two saves find it taken and go to
    // a_0001 and a_0002.
    ASSERT_TRUE(
        SerializationManager::SaveToJson(Sample{1, "first"}, path, ExistingFileResolveMode::Increment));
    EXPECT_TRUE(Exists(path));
    ASSERT_TRUE(
        SerializationManager::SaveToJson(Sample{2, "second"}, path, ExistingFileResolveMode::Increment));
    EXPECT_TRUE(Exists(data.File("a_0001.save")));
    ASSERT_TRUE(
        SerializationManager::SaveToJson(Sample{3, "third"}, path, ExistingFileResolveMode::Increment));
    EXPECT_TRUE(Exists(data.File("a_0002.save")));
    // The first file keeps its content, since this mode adds files and never overwrites one.
    EXPECT_EQ(Read(path), R"({"level":1,"name":"first"})");
    EXPECT_EQ(Read(data.File("a_0002.save")), R"({"level":3,"name":"third"})");
}

TEST(SerializationManagerTest, IncrementIgnoresAnUnderscoreInAFolderName) {
    TestDataDir data;
    // The folder name has an underscore of its own, which must not be taken for the one in front
    // of the number.
    const std::string path = data.File("my_slots/b.save");
    std::string target;
    ASSERT_TRUE(SerializationManager::ResolvePathConflict(path, ExistingFileResolveMode::Increment, target));
    EXPECT_EQ(target, path);  // the folder was created, no file yet
    EXPECT_TRUE(std::filesystem::is_directory(data.File("my_slots")));
    // Now that the plain name is taken, the number goes between the file's stem and its extension,
    // giving b_0001.save.
    std::ofstream(path) << "{}";
    ASSERT_TRUE(SerializationManager::ResolvePathConflict(path, ExistingFileResolveMode::Increment, target));
    EXPECT_EQ(target, data.File("my_slots/b_0001.save"));
}

TEST(SerializationManagerTest, IgnoreNeverWritesAndLogsTheConflict) {
    TestDataDir data;
    LogCapture log;
    const std::string path = data.File("c.save");
    // This mode refuses even though no file stands in the way.
    EXPECT_FALSE(SerializationManager::SaveToJson(Sample{}, path, ExistingFileResolveMode::Ignore));
    EXPECT_FALSE(Exists(path));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "[Save] Error, can not solve conflict with file path name " + path);
}

TEST(SerializationManagerTest, ReplaceOverwritesAndReadsBack) {
    TestDataDir data;
    const std::string path = data.File("d.save");
    ASSERT_TRUE(SerializationManager::SaveToJson(Sample{4, "old"}, path, ExistingFileResolveMode::Replace));
    ASSERT_TRUE(SerializationManager::SaveToJson(Sample{5, "new"}, path, ExistingFileResolveMode::Replace));
    Sample loaded;
    // Fills an object that already exists, while LoadFromJson below returns a new one.
    ASSERT_TRUE(SerializationManager::OverwriteFromJson(loaded, path));
    EXPECT_EQ(loaded.level, 5);
    EXPECT_EQ(loaded.name, "new");
    auto fresh = SerializationManager::LoadFromJson<Sample>(path);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->level, 5);
}

TEST(SerializationManagerTest, MissingFilesWarnAndDamagedFilesFailToLoad) {
    TestDataDir data;
    LogCapture log;
    Sample loaded{7, "kept"};
    const std::string missing = data.File("missing.save");
    EXPECT_FALSE(SerializationManager::OverwriteFromJson(loaded, missing));
    EXPECT_EQ(SerializationManager::LoadFromJson<Sample>(missing), nullptr);
    ASSERT_EQ(log.Warnings().size(), 2u);
    // Both readers warn about a missing file, but only this one adds the reason.
    EXPECT_EQ(log.Warnings()[0], "[Save] Error, can not load from path " + missing + ", file does not exist");
    EXPECT_EQ(log.Warnings()[1], "[Save] Error, can not load from path " + missing);

    // Truncated text, text of another shape, an empty file: each is a failed load, never a crash.
    for (const char* damaged : {R"({"level":3,"na)", R"({"level":"three"})", "", "[1,2]"}) {
        // Emptied each round, so that the two errors counted below are one from each reader.
        log.Clear();
        const std::string path = data.File("damaged.save");
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(path, damaged));
        EXPECT_FALSE(SerializationManager::OverwriteFromJson(loaded, path)) << damaged;
        EXPECT_EQ(SerializationManager::LoadFromJson<Sample>(path), nullptr) << damaged;
        // A failed read leaves the target as it was: even the first text, which holds a complete
        // level of 3 before it breaks off, does not change the 7.
        EXPECT_EQ(loaded.level, 7);
        ASSERT_EQ(log.Errors().size(), 2u) << damaged;
        EXPECT_EQ(log.Errors()[0], "[Save] Error, fail to load file at " + path);
    }
}

TEST(SerializationManagerTest, BinaryRoundTripAndEnvelopeChecks) {
    TestDataDir data;
    const std::string path = data.File("e.bin");
    ASSERT_TRUE(
        SerializationManager::SaveToBinary(Sample{9, "binary"}, path, ExistingFileResolveMode::Replace));
    const std::string bytes = Read(path);
    // Makes sure there is at least one payload byte, which the damage below overwrites.
    ASSERT_GT(bytes.size(), SerializationManager::BINARY_HEADER_SIZE);
    EXPECT_EQ(bytes.substr(0, 4), "VTSB");
    auto loaded = SerializationManager::LoadFromBinary<Sample>(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, 9);
    EXPECT_EQ(loaded->name, "binary");

    std::string badMagic = bytes;
    badMagic[0] = 'X';
    std::string newerVersion = bytes;
    // The byte after the four magic characters belongs to the version, so this file claims a
    // version newer than the one written.
    newerVersion[4] = 2;
    // Three bytes are missing at the end, so the payload is shorter than the size in the header
    // says.
    const std::string truncated = bytes.substr(0, bytes.size() - 3);
    // Five bytes stop inside the header, after the magic and one byte of the version.
    const std::string headerOnly = bytes.substr(0, 5);
    std::string damagedPayload = bytes;
    // Damages the first payload byte and leaves the header intact, so only the decoder can notice.
    // In CBOR, 0xFF is a break code and cannot begin a value.
    damagedPayload[SerializationManager::BINARY_HEADER_SIZE] = static_cast<char>(0xFF);
    for (const std::string& broken : {badMagic, newerVersion, truncated, headerOnly, damagedPayload}) {
        LogCapture log;
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(path, broken));
        EXPECT_EQ(SerializationManager::LoadFromBinary<Sample>(path), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "[Save] Error, fail to load file at " + path);
    }

    LogCapture log;
    // A missing binary file is logged as an error, whereas the JSON readers only warn.
    EXPECT_EQ(SerializationManager::LoadFromBinary<Sample>(data.File("none.bin")), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "[Save] Error, can not load from path " + data.File("none.bin"));
}

// Payloads a player could hand-craft: a text that is not UTF-8 (the JSON writer cannot
// write it back) and nesting deep enough to exhaust the decoder's stack. Both are
// ordinary failed loads.
TEST(SerializationManagerTest, CraftedBinaryPayloadsFailToLoad) {
    TestDataDir data;
    const std::string path = data.File("crafted.bin");
    // Wraps a payload in a valid header, so that these reads get past the envelope checks and fail
    // on the payload itself.
    const auto envelope = [](const std::string& payload) {
        std::string bytes(SerializationManager::BINARY_MAGIC, 4);
        // The braces pick the list constructor, giving the two version bytes 01 00; with
        // parentheses it would be a single zero byte.
        bytes += std::string{1, 0};
        const uint32_t size = static_cast<uint32_t>(payload.size());
        // Writes the size as four bytes, lowest first: the 50001 bytes of the deep payload are
        // 0xC351 and become 51 C3 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
        return bytes + payload;
    };
    // {"level": 1, "name": "\xFF"}
    const std::string badText = "\xA2\x65level\x01\x64name\x61\xFF";
    // In CBOR, 0x81 opens an array of one element and 0xF6 is null, so this is null inside 50000
    // nested arrays, well formed but very deep.
    const std::string deep = std::string(50000, '\x81') + "\xF6";
    for (const std::string& payload : {badText, deep}) {
        LogCapture log;
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(path, envelope(payload)));
        EXPECT_EQ(SerializationManager::LoadFromBinary<Sample>(path), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "[Save] Error, fail to load file at " + path);
    }
}

TEST(SerializationManagerTest, IncrementRefusesOnceEveryNumberedNameIsTaken) {
    TestDataDir data;
    const std::string path = data.File("full.save");
    // The plain name has to be taken as well, or the save would simply use it.
    std::ofstream(path) << "plain";
    // Takes every numbered name the manager may try, padded to four digits as the manager does it.
    for (int n = 1; n <= SerializationManager::MAX_INCREMENT_CANDIDATES; ++n)
        std::ofstream(data.File(fmt::format("full_{0:04d}.save", n))) << "slot " << n;
    LogCapture log;
    EXPECT_FALSE(
        SerializationManager::SaveToJson(Sample{1, "new"}, path, ExistingFileResolveMode::Increment));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "[Save] Error, can not solve conflict with file path name " + path);
    // The refused save must leave the existing files alone and must not go on to a number past the
    // limit.
    EXPECT_EQ(Read(path), "plain");
    EXPECT_EQ(Read(data.File("full_1000.save")), "slot 1000");
    EXPECT_FALSE(Exists(data.File("full_1001.save")));
}

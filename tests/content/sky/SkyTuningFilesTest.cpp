// The sky's four tuning files: the shipped ones read cleanly, a missing file and a member
// of the wrong kind each give one error naming the file (and the member) while the
// defaults stay.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "content/sky/CameraRigTuning.h"
#include "content/sky/CloudsTuning.h"
#include "content/sky/GroundTuning.h"
#include "content/sky/SkyTuning.h"

using namespace freefall;

namespace {

// One tuning type, seen through the loader and the one value the cases look at.
struct TuningCase {
    // Ends up in the generated test name and in the temp file name, so each case needs its own,
    // made of letters, digits and underscores only, as gtest demands of a parameter name.
    const char* name;
    std::function<std::string()> shippedPath;
    std::function<float(const std::string& path)> loadProbe;  // the probed value after Load
    float defaultProbe;
    const char* goodText;  // sets the probed value to 42
    const char* brokenMember;
};

// The expected defaults are read from a default-constructed struct, not written out as numbers, so
// changing a default in the tuning header needs no change here. The last column names a member for
// which a string is the wrong kind of value.
const TuningCase CASES[] = {
    {"CameraRig", CameraRigTuning::ShippedPath,
     [](const std::string& path) { return CameraRigTuning::Load(path).fieldOfView; },
     CameraRigTuning{}.fieldOfView, R"({"fieldOfView": 42})", "views"},
    {"Clouds", CloudsTuning::ShippedPath,
     [](const std::string& path) { return CloudsTuning::Load(path).triggerRadius; },
     CloudsTuning{}.triggerRadius, R"({"triggerRadius": 42})", "spawnPoints"},
    {"Ground", GroundTuning::ShippedPath,
     [](const std::string& path) { return GroundTuning::Load(path).islandRadius; },
     GroundTuning{}.islandRadius, R"({"islandRadius": 42})", "colours"},
    {"Sky", SkyTuning::ShippedPath, [](const std::string& path) { return SkyTuning::Load(path).exponent; },
     SkyTuning{}.exponent, R"({"exponent": 42})", "sunGlow"},
};

class SkyTuningFilesTest : public ::testing::TestWithParam<TuningCase> {
protected:
    std::string Write(const std::string& text) {
        // The process id keeps test runs going on side by side from writing to the same file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  fmt::format("sky-tuning-{0}-{1}.json", GetParam().name, ::getpid()))
                                     .string();
        // The stream is a temporary, closed and flushed at the end of this statement, so the whole
        // text is on disk before the path is handed to a loader.
        std::ofstream(path) << text;
        written = path;
        return path;
    }
    ~SkyTuningFilesTest() override {
        // Stays empty in the tests that never call Write, and then there is nothing to remove.
        if (!written.empty()) std::filesystem::remove(written);
    }
    std::string written;
};

TEST_P(SkyTuningFilesTest, TheShippedFileReadsWithoutAWord) {
    LogCapture log;
    GetParam().loadProbe(GetParam().shippedPath());
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list here.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_P(SkyTuningFilesTest, AGoodFileSetsWhatItNamesAndLeavesTheRest) {
    LogCapture log;
    EXPECT_FLOAT_EQ(GetParam().loadProbe(Write(GetParam().goodText)), 42.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_P(SkyTuningFilesTest, AMissingFileIsOneErrorNamingItAndTheDefaultsStay) {
    LogCapture log;
    const std::string path = "/nonexistent/sky/tuning.json";
    EXPECT_FLOAT_EQ(GetParam().loadProbe(path), GetParam().defaultProbe);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find(path), std::string::npos) << log.Errors().front();
}

TEST_P(SkyTuningFilesTest, AMemberOfTheWrongKindIsOneErrorNamingFileAndMemberAndTheDefaultsStay) {
    LogCapture log;
    // The good member comes first: a broken file changes nothing at all.
    const std::string text =
        fmt::format(R"({{"probe": 0, {0}, "{1}": "not this"}})",
                    std::string(GetParam().goodText).substr(1, std::string(GetParam().goodText).size() - 2),
                    GetParam().brokenMember);
    // The substr call strips the outer braces from the good text so that it can sit among other
    // members. For the Sky case the result is {"probe": 0, "exponent": 42, "sunGlow": "not this"};
    // a loader that kept the members read before the bad one would return 42 below.
    const std::string path = Write(text);
    EXPECT_FLOAT_EQ(GetParam().loadProbe(path), GetParam().defaultProbe);
    // Asserted, not just expected, because the lines below call front(), which needs at least one
    // entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find(path), std::string::npos) << log.Errors().front();
    EXPECT_NE(log.Errors().front().find(GetParam().brokenMember), std::string::npos) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(SkyFiles, SkyTuningFilesTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<TuningCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// The transition table as a data asset: the shipped one, a round trip, and bad files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "camera/CameraTransitionTable.h"
#include "engine/FileSystem.h"

using freefall::CameraTransition;
using freefall::CameraTransitionTable;

namespace {

TEST(CameraTransitionTableTest, ShippedTableCoversTheLevelRunsMoves) {
    CameraTransitionTable table;
    // The capture has to exist before Load so that it sees what loading reports. The shipped table
    // must load without a single line, warnings included.
    LogCapture log;
    ASSERT_TRUE(CameraTransitionTable::Load(CameraTransitionTable::ShippedAssetPath(), table));
    EXPECT_TRUE(log.Lines().empty());
    std::set<std::pair<std::string, std::string>> moves;
    for (const CameraTransition& transition : table.transitions) {
        moves.emplace(transition._from, transition._to);
        EXPECT_GT(transition._duration, 0.0f) << transition.Name;
        // Both curves must reach 1 at time 1, so that the move and the turn are complete when the
        // transition ends.
        EXPECT_NEAR(transition._moveCurve.Evaluate(1.0f), 1.0f, 1e-5f) << transition.Name;
        EXPECT_NEAR(transition._lookCurve.Evaluate(1.0f), 1.0f, 1e-5f) << transition.Name;
    }
    // The first pair spells out its type so that the element type of the list can be deduced; the
    // others convert to it.
    for (const auto& move : {std::pair<std::string, std::string>{"Shoot", "Fall"},
                             {"Fall", "Shoot"},
                             {"Shoot", "Dead"},
                             {"Fall", "Dead"}}) {
        EXPECT_TRUE(moves.count(move)) << move.first << " to " << move.second;
    }
}

TEST(CameraTransitionTableTest, RoundTripsAndBadFilesNameTheFileAndMember) {
    TestDataDir data;
    CameraTransitionTable table;
    CameraTransition transition;
    transition.Name = "Dive";
    transition._from = "Shoot";
    transition._to = "Fall";
    // The values differ from the defaults, 2.5 against a duration of 1, so a member lost on the
    // way through the file would show up as its default.
    transition._duration = 2.5f;
    transition._blindSpotPercent = 0.25f;
    transition._offset = {1.0f, 2.0f, 3.0f};
    transition._offsetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    table.transitions.push_back(transition);
    const std::string path = data.Path() + "/CameraTransitions.json";
    ASSERT_TRUE(engine::SaveJsonFile(path, table));
    CameraTransitionTable read;
    ASSERT_TRUE(CameraTransitionTable::Load(path, read));
    ASSERT_EQ(read.transitions.size(), 1u);
    EXPECT_EQ(read.transitions[0].Name, "Dive");
    EXPECT_EQ(read.transitions[0]._offset, transition._offset);
    EXPECT_EQ(read.transitions[0]._offsetCurve, transition._offsetCurve);
    EXPECT_EQ(read.transitions[0]._duration, 2.5f);

    // Missing members keep their defaults.
    const std::string sparse = data.Path() + "/Sparse.json";
    ASSERT_TRUE(
        engine::FileSystem::AtomicWriteText(sparse, R"({"transitions": [{"_from": "A", "_to": "B"}]})"));
    // The destination still holds the Dive transition from the round trip. The defaults checked
    // below therefore also prove that loading replaces old entries and does not fill gaps from
    // them.
    ASSERT_TRUE(CameraTransitionTable::Load(sparse, read));
    EXPECT_EQ(read.transitions[0].Name, CameraTransition::DEFAULT_NAME);
    EXPECT_EQ(read.transitions[0]._duration, 1.0f);
    EXPECT_EQ(read.transitions[0]._blindSpotPercent, 0.5f);

    // Each text breaks one thing and is paired with the member the error must name: an array that
    // is too short, a wrong type, a wrong type inside a curve, an object in place of the list. The
    // last text is cut off, so no member can be blamed.
    const std::pair<std::string, std::string> bad[] = {
        {R"({"transitions": [{"_offset": [1, 2]}]})", "_offset"},
        {R"({"transitions": [{"_duration": "long"}]})", "_duration"},
        {R"({"transitions": [{"_moveCurve": {"keys": 3}}]})", "_moveCurve"},
        {R"({"transitions": {}})", "transitions"},
        {R"({"transitions": [)", ""},
    };
    for (const auto& [text, member] : bad) {
        SCOPED_TRACE(text);
        const std::string file = data.Path() + "/Bad.json";
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(file, text));
        LogCapture log;
        // A failed load must leave its destination alone, so it gets a filled copy whose size and
        // first entry are compared afterwards.
        CameraTransitionTable kept = read;
        EXPECT_FALSE(CameraTransitionTable::Load(file, kept));
        EXPECT_EQ(kept.transitions.size(), read.transitions.size());
        EXPECT_EQ(kept.transitions[0]._from, "A");
        // Exactly one error per file. The capture is new in each round, so earlier failures do not
        // add up, and the assertion guards the indexing below.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(file), std::string::npos);
        EXPECT_NE(log.Errors()[0].find(member), std::string::npos);
    }
}

}  // namespace

/*
 * Checks how the level sequences turn a level index into a level record. The tests fill a sequence
 * with records that carry just an id and compare the ids that GetLevel hands back. The plain loop
 * plays its list once and then repeats from a reset index, and the hub variant adds a record for
 * negative indices. The step variant picks a loop by its start index, then a step, then a level
 * from a seeded order, and remembers its answers by index. Failures must come back as null with a
 * logged error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "levels/LevelSequenceByLoop.h"
#include "levels/LevelSequenceByLoopAndHub.h"
#include "levels/LevelSequenceByLoopAndStep.h"
#include "levels/SceneLevelData.h"

using namespace VelmoraTools;

namespace {

using Records = std::vector<std::shared_ptr<LevelData>>;
using Step = LevelSequenceByLoopAndStep::Step;
using Loop = LevelSequenceByLoopAndStep::Loop;

std::shared_ptr<LevelData> Record(const std::string& id) {
    auto record = std::make_shared<SceneLevelData>();
    record->SetId(id);
    return record;
}

Records MakeRecords(const std::vector<std::string>& ids) {
    Records records;
    for (const std::string& id : ids) records.push_back(Record(id));
    return records;
}

// Turning null into a printable id makes a failed lookup show up as a mismatch between strings
// rather than a crash on Id().
std::string IdOf(const std::shared_ptr<LevelData>& record) {
    return record ? record->Id() : "<null>";
}

}  // namespace

TEST(LevelSequenceTest, LoopRestartsAtTheResetIndex) {
    LevelSequenceByLoop sequence;
    sequence.SetLevelsData(MakeRecords({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    sequence.SetResetIndex(3);
    EXPECT_EQ(sequence.NbLevels(), 10);
    EXPECT_EQ(sequence.MaxIndex(), 9);
    // Past the list, the index wraps over the levels from the reset index on. Ten levels and a
    // reset at 3 leave a loop of 7, so 16 gives 3 + (16 - 10) mod 7 = 9 and 17 gives 3 + (17 - 10)
    // mod 7 = 3.
    const struct {
        int32_t index;
        const char* id;
    } cases[] = {{0, "0"}, {9, "9"}, {10, "3"}, {16, "9"}, {17, "3"}, {23, "9"}, {24, "3"}};
    for (const auto& each : cases)
        EXPECT_EQ(IdOf(sequence.GetLevel(each.index)), each.id) << "index " << each.index;
    // On the first pass the reset index plays no part, so 0 to 9 map to themselves.
    for (int32_t index = 0; index < 10; ++index)
        EXPECT_EQ(IdOf(sequence.GetLevel(index)), std::to_string(index));
}

TEST(LevelSequenceTest, LoopResetToTheLastLevelRepeatsIt) {
    LevelSequenceByLoop sequence;
    sequence.SetLevelsData(MakeRecords({"a", "b", "c"}));
    // The loop is 3 - 2 = 1 level long, so each index past the end lands on "c".
    sequence.SetResetIndex(2);
    for (int32_t index : {3, 4, 100}) EXPECT_EQ(IdOf(sequence.GetLevel(index)), "c");
}

TEST(LevelSequenceTest, UnmappableIndicesGiveNullAndAnErrorInsteadOfCrashing) {
    LevelSequenceByLoop sequence;
    sequence.SetLevelsData(MakeRecords({"a", "b"}));
    struct Case {
        int32_t resetIndex;
        int32_t index;
    };
    // A negative index, a reset index equal to the length (no loop left), a negative reset index.
    for (const Case& each : {Case{0, -1}, Case{2, 2}, Case{-1, 5}}) {
        sequence.SetResetIndex(each.resetIndex);
        // Declared inside the loop so that each case counts its own errors.
        LogCapture log;
        EXPECT_EQ(sequence.GetLevel(each.index), nullptr)
            << "reset " << each.resetIndex << " index " << each.index;
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // A reset index of 2 leaves nothing to repeat, but index 1 belongs to the first pass and needs
    // no loop.
    sequence.SetResetIndex(2);
    EXPECT_EQ(IdOf(sequence.GetLevel(1)), "b") << "indices inside the list still map";
}

TEST(LevelSequenceTest, HubAnswersNegativeIndices) {
    LevelSequenceByLoopAndHub sequence;
    sequence.SetHubData(Record("hub"));
    sequence.SetLevelsData(MakeRecords({"a", "b", "c"}));
    sequence.SetResetIndex(1);
    EXPECT_EQ(IdOf(sequence.GetLevel(-1)), "hub");
    EXPECT_EQ(IdOf(sequence.GetLevel(-100)), "hub");
    EXPECT_EQ(IdOf(sequence.GetLevel(0)), "a");
    // One past the end: 1 + (3 - 3) mod 2 = 1, which is "b". The hub takes no place in the list.
    EXPECT_EQ(IdOf(sequence.GetLevel(3)), "b");
}

TEST(LevelSequenceTest, StepSequenceTakesTheLatestLoopThatHasStarted) {
    LevelSequenceByLoopAndStep sequence;
    sequence.SetSeed(5);
    sequence.SetLoops({Loop(0, {Step(MakeRecords({"first"}))}), Loop(20, {Step(MakeRecords({"second"}))})});
    // The index alone decides the loop. Asking for 25 first does not keep 19 from the loop that
    // starts at 0, and 20 itself already belongs to the second loop.
    EXPECT_EQ(IdOf(sequence.GetLevel(25)), "second");
    EXPECT_EQ(IdOf(sequence.GetLevel(19)), "first");
    EXPECT_EQ(IdOf(sequence.GetLevel(20)), "second");

    // Listed out of order, the later entry still wins once both qualify.
    LevelSequenceByLoopAndStep unordered;
    // List order decides here, not the start index, so loops must be listed by ascending start if
    // the latest one is to win.
    unordered.SetLoops({Loop(20, {Step(MakeRecords({"late"}))}), Loop(0, {Step(MakeRecords({"early"}))})});
    EXPECT_EQ(IdOf(unordered.GetLevel(25)), "early");
}

TEST(LevelSequenceTest, StepSequenceCachesItsAnswers) {
    LevelSequenceByLoopAndStep sequence;
    sequence.SetSeed(11);
    sequence.SetLoops({Loop(0, {Step(MakeRecords({"a", "b", "c", "d"}))})});
    const std::shared_ptr<LevelData> first = sequence.GetLevel(25);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sequence.CachedLevels().size(), 1u);
    EXPECT_EQ(sequence.CachedLevels().at(25), first);

    // Swapping the loops out shows the second answer comes from the cache, not a new draw.
    sequence.SetLoops({Loop(0, {Step(MakeRecords({"other"}))})});
    // SetLoops leaves the cache in place, so new loops do not reach an index that was already
    // answered.
    EXPECT_EQ(sequence.GetLevel(25), first);
    EXPECT_EQ(sequence.CachedLevel(), first);
    EXPECT_EQ(sequence.CachedLevels().size(), 1u);
}

TEST(LevelSequenceTest, IndexBelowEveryLoopIsMovedUpByWholeTurnsAndCachedThere) {
    LevelSequenceByLoopAndStep sequence;
    sequence.SetLoops({Loop(5, {Step(MakeRecords({"even"})), Step(MakeRecords({"odd"}))})});
    // 0 + 2 + 2 + 2 = 6, the second step of the loop starting at 5.
    EXPECT_EQ(IdOf(sequence.GetLevel(0)), "odd");
    // The answer is stored under the moved index 6. Looking in the cache for the index that was
    // asked for finds nothing.
    EXPECT_EQ(sequence.CachedLevels().count(0), 0u);
    ASSERT_EQ(sequence.CachedLevels().count(6), 1u);
    EXPECT_EQ(IdOf(sequence.CachedLevels().at(6)), "odd");
    EXPECT_EQ(IdOf(sequence.GetLevel(1)), "even");  // 1 -> 7 -> (7 - 5) mod 2 = 0
}

TEST(LevelSequenceTest, StepSequenceWithoutLoopsGivesTheDefaultLevelUncached) {
    LevelSequenceByLoopAndStep sequence;
    sequence.SetDefaultLevel(Record("default"));
    EXPECT_EQ(IdOf(sequence.GetLevel(3)), "default");
    // With nothing cached, the default level cannot hide loops that are set later.
    EXPECT_TRUE(sequence.CachedLevels().empty());
}

TEST(LevelSequenceTest, EveryBlockOfAStepIsASeededOrderStartingWithItsFirstLevel) {
    LevelSequenceByLoopAndStep sequence;
    sequence.SetSeed(1234);
    sequence.SetLoops({Loop(0, {Step(MakeRecords({"a", "b", "c"}))})});
    std::vector<std::vector<std::string>> blocks;
    // Twenty blocks of three cover indices 0 to 59, block 7 for instance being 21, 22 and 23. A
    // level may not repeat until its block is used up.
    for (int32_t block = 0; block < 20; ++block) {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < 3; ++i) ids.push_back(IdOf(sequence.GetLevel(block * 3 + i)));
        EXPECT_EQ(ids.front(), "a") << "block " << block;
        std::vector<std::string> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"})) << "block " << block;
        blocks.push_back(ids);
    }
    // With "a" fixed in front there are just two possible orders, "a b c" and "a c b", and both
    // must turn up. A single order throughout would mean that the block has no influence on the
    // shuffle.
    EXPECT_GT(std::set<std::vector<std::string>>(blocks.begin(), blocks.end()).size(), 1u)
        << "blocks get differently seeded orders";
}

TEST(LevelSequenceTest, EmptyStepsAndLoopsGiveAnErrorInsteadOfHangingOrCrashing) {
    LogCapture log;
    LevelSequenceByLoopAndStep noSteps;
    noSteps.SetLoops({Loop(5, {})});
    EXPECT_EQ(noSteps.GetLevel(0), nullptr);  // below the loop: the adjusting loop would never end
    EXPECT_EQ(noSteps.GetLevel(7), nullptr);
    LevelSequenceByLoopAndStep emptyStep;
    // Here a step can be picked, but it holds no levels to draw from.
    emptyStep.SetLoops({Loop(0, {Step()})});
    EXPECT_EQ(emptyStep.GetLevel(3), nullptr);
    // One error for each failed call: two from noSteps and one from emptyStep, as the capture
    // spans the whole test.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(emptyStep.CachedLevels().empty()) << "a failure is not cached";
}

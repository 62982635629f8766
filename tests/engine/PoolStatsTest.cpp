// The pool report: live sources are read when asked, gone ones leave their last marks,
// and marks of one name merge to the highest figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/PoolStats.h"

using engine::PoolStats;

namespace {

// The report holds every pool of the process; a test looks only at its own names.
const PoolStats::Mark* Find(const std::vector<PoolStats::Mark>& marks, const std::string& name) {
    const auto found =
        std::find_if(marks.begin(), marks.end(), [&](const PoolStats::Mark& m) { return m.name == name; });
    return found != marks.end() ? &*found : nullptr;
}

}  // namespace

TEST(PoolStatsTest, ALiveSourceIsReadAtEachReportAndAGoneOneKeepsItsLastMarks) {
    size_t out = 2;
    const PoolStats::Token token = PoolStats::Add([&out](std::vector<PoolStats::Mark>& marks) {
        marks.push_back({"stats-test live", out, 8});
    });
    out = 5;
    const std::vector<PoolStats::Mark> before = PoolStats::Collect();
    const PoolStats::Mark* live = Find(before, "stats-test live");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->highWater, 5u);

    PoolStats::Remove(token);
    out = 7;  // no longer read
    const std::vector<PoolStats::Mark> after = PoolStats::Collect();
    const PoolStats::Mark* kept = Find(after, "stats-test live");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->highWater, 5u);
    EXPECT_EQ(kept->capacity, 8u);

    PoolStats::Remove(token);  // a second removal changes nothing
    EXPECT_EQ(PoolStats::Collect().size(), after.size());
}

TEST(PoolStatsTest, MarksOfOneNameMergeToTheHighestFiguresInOneLine) {
    // A pool made again (a scene loaded twice) and a second live one of the same name.
    const PoolStats::Token first = PoolStats::Add([](std::vector<PoolStats::Mark>& marks) {
        marks.push_back({"stats-test merged", 9, 10});
    });
    PoolStats::Remove(first);
    const PoolStats::Token second = PoolStats::Add([](std::vector<PoolStats::Mark>& marks) {
        marks.push_back({"stats-test merged", 3, 12});
    });

    const std::vector<PoolStats::Mark> marks = PoolStats::Collect();
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                            [](const PoolStats::Mark& m) { return m.name == "stats-test merged"; }),
              1);
    const std::vector<std::string> lines = PoolStats::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "pool stats-test merged: high-water 9 of 12"),
              lines.end());
    PoolStats::Remove(second);
}

#pragma once
// The table a headless levels run prints: one line per attempt, a line for each level
// given up, then the summary and each level's totals. Columns are separated by runs of
// spaces and every attempt line starts with its number, so scripts pick them out by their
// first column. Only counts and per-level totals are kept, so a run of any length holds
// the same memory, unless the lines themselves are asked for (a recording keeps them).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "devtools/bot/BotAttempt.h"

namespace freefall {

class RunTable {
public:
    enum class Result { Won, Lost, Capped };

    struct Row {
        int32_t attempt = 0;  // 1-based over the whole run
        Result result = Result::Lost;
        BotAttempt record;
        // The level was given up after this attempt: the run moved on without a win.
        bool skipped = false;
    };

    // Attempts at one level over the run.
    struct LevelTotals {
        int32_t attempts = 0;
        int32_t won = 0;
        double gameSeconds = 0.0;
        int32_t kills = 0;
        double damageTaken = 0.0;
    };

    static std::string Header();
    static std::string Line(const Row& row);
    // The "level L skipped" line that follows a row with `skipped`.
    static std::string SkippedLine(const Row& row, int32_t attempts);

    // Keeps every line added from now on, for Lines().
    void KeepLines() { m_keepLines = true; }
    // Adds the row and returns the lines to print for it (the attempt, then the skip, if any).
    std::string Add(const Row& row, int32_t attemptsPerLevel);

    int32_t Attempts() const { return m_attempts; }
    // The last row added; a default row before any.
    const Row& LastRow() const { return m_last; }
    // Every line added while lines are kept, as printed, without their newlines.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int32_t Count(Result result) const { return m_results[static_cast<size_t>(result)]; }
    int32_t Skipped() const { return m_skipped; }
    // Levels that ended in a win or were given up.
    int32_t LevelsDone() const { return Count(Result::Won) + Skipped(); }
    // Totals of a 1-based level.
    const LevelTotals& Totals(int32_t level) const;

    // "summary: ..." with the run's game and wall seconds and the error lines it logged.
    std::string Summary(double gameSeconds, double wallSeconds, uint64_t errorLines) const;
    // One line for each level played, "level L: ...", in level order.
    std::string LevelTotalsLines() const;

private:
    int32_t m_attempts = 0;
    std::array<int32_t, 3> m_results{};
    int32_t m_skipped = 0;
    Row m_last;
    std::array<LevelTotals, GameScenes::LEVEL_COUNT + 1> m_levels{};  // [0]: a level outside the game's
    bool m_keepLines = false;
    std::vector<std::string> m_lines;
};

const char* ResultName(RunTable::Result result);

}  // namespace freefall

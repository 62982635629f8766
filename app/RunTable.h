#pragma once
// The table a headless levels run prints: one line per attempt, a line for each level
// given up, then the summary. Columns are separated by runs of spaces and every attempt
// line starts with its number, so scripts pick them out by their first column.
#include <cstdint>
#include <string>
#include <vector>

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

    static std::string Header();
    static std::string Line(const Row& row);
    // The "level L skipped" line that follows a row with `skipped`.
    static std::string SkippedLine(const Row& row, int32_t attempts);

    // Adds the row and returns the lines to print for it (the attempt, then the skip, if any).
    std::string Add(const Row& row, int32_t attemptsPerLevel);

    const std::vector<Row>& Rows() const { return m_rows; }
    // Every line added so far, as printed, without their newlines.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int32_t Count(Result result) const;
    int32_t Skipped() const;
    // Levels that ended in a win or were given up.
    int32_t LevelsDone() const;

    // "summary: ..." with the run's game and wall seconds and the error lines it logged.
    std::string Summary(double gameSeconds, double wallSeconds, uint64_t errorLines) const;

private:
    std::vector<Row> m_rows;
    std::vector<std::string> m_lines;
};

const char* ResultName(RunTable::Result result);

}  // namespace freefall

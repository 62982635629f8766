#include "app/RunTable.h"

#include <fmt/format.h>

#include <algorithm>

namespace freefall {

const char* ResultName(RunTable::Result result) {
    switch (result) {
        case RunTable::Result::Won:
            return "won";
        case RunTable::Result::Lost:
            return "lost";
        case RunTable::Result::Capped:
            return "capped";
    }
    return "lost";
}

std::string RunTable::Header() {
    return "attempt  level  result  game_s  kills  damage  phase";
}

std::string RunTable::Line(const Row& row) {
    const BotAttempt& record = row.record;
    // The phase the attempt ended in, counted from 1; a win has passed the last one.
    const int32_t reached =
        record.phaseCount > 0 ? std::clamp(record.phaseReached + 1, 1, record.phaseCount) : 0;
    return fmt::format("{:>7}  {:>5}  {:<6}  {:>6.1f}  {:>5}  {:>6.0f}  {:>5}", row.attempt, record.level,
                       ResultName(row.result), record.gameSeconds, record.kills, record.damageTaken,
                       fmt::format("{}/{}", reached, record.phaseCount));
}

std::string RunTable::SkippedLine(const Row& row, int32_t attempts) {
    return fmt::format("      -  {:>5}  skipped after {} attempt{} without a win", row.record.level, attempts,
                       attempts == 1 ? "" : "s");
}

std::string RunTable::Add(const Row& row, int32_t attemptsPerLevel) {
    m_rows.push_back(row);
    m_lines.push_back(Line(row));
    std::string lines = m_lines.back() + '\n';
    if (row.skipped) {
        m_lines.push_back(SkippedLine(row, attemptsPerLevel));
        lines += m_lines.back() + '\n';
    }
    return lines;
}

int32_t RunTable::Count(Result result) const {
    return static_cast<int32_t>(std::count_if(m_rows.begin(), m_rows.end(),
                                              [result](const Row& row) { return row.result == result; }));
}

int32_t RunTable::Skipped() const {
    return static_cast<int32_t>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.skipped; }));
}

int32_t RunTable::LevelsDone() const {
    return Count(Result::Won) + Skipped();
}

std::string RunTable::Summary(double gameSeconds, double wallSeconds, uint64_t errorLines) const {
    const double speed = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    return fmt::format(
        "summary: {} levels, {} attempts, {} won, {} lost, {} skipped, {} capped, {:.1f} game s in {:.1f} s "
        "wall ({:.0f}x), {} error lines",
        LevelsDone(), m_rows.size(), Count(Result::Won), Count(Result::Lost), Skipped(),
        Count(Result::Capped), gameSeconds, wallSeconds, speed, errorLines);
}

}  // namespace freefall

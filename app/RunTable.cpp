/*
 * Turns each finished attempt into fixed-width text while folding it into running counts. Add is
 * the one method that changes the tallies: it updates the run's counters and the level's totals,
 * then builds the printable lines through Line and SkippedLine. Summary and LevelTotalsLines read
 * those tallies back, so they cover only the rows added before the call. Totals and Add map a
 * level to its slot by the same rule.
 */
#include "app/RunTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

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
    // Reached only by a value outside the three enumerators.
    return "lost";
}

std::string RunTable::Header() {
    return "attempt  level  result  game_s  kills  damage  phase";
}

// Field widths match the labels in Header, so changing one means changing the other. With 3
// phases, phaseReached 0 prints 1/3, and a win's 3 becomes 4 and is clamped to 3/3. A phaseCount
// of 0 skips the clamp, whose upper bound would be below its lower one, and prints 0/0.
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
    ++m_attempts;
    ++m_results[static_cast<size_t>(row.result)];
    m_skipped += row.skipped ? 1 : 0;
    m_last = row;
    const int32_t level = row.record.level;
    // Slot 0 collects every level number outside 1 to LEVEL_COUNT, which keeps the index in range.
    LevelTotals& totals = m_levels[level >= 1 && level <= GameScenes::LEVEL_COUNT ? level : 0];
    ++totals.attempts;
    totals.won += row.result == Result::Won ? 1 : 0;
    totals.gameSeconds += row.record.gameSeconds;
    totals.kills += row.record.kills;
    totals.damageTaken += row.record.damageTaken;

    std::string lines = Line(row);
    // Stored before the newline is appended, since kept lines carry none.
    if (m_keepLines) m_lines.push_back(lines);
    lines += '\n';
    if (row.skipped) {
        const std::string skipped = SkippedLine(row, attemptsPerLevel);
        if (m_keepLines) m_lines.push_back(skipped);
        lines += skipped;
        lines += '\n';
    }
    return lines;
}

const RunTable::LevelTotals& RunTable::Totals(int32_t level) const {
    return m_levels[level >= 1 && level <= GameScenes::LEVEL_COUNT ? level : 0];
}

std::string RunTable::Summary(double gameSeconds, double wallSeconds, uint64_t errorLines) const {
    // A wall time of zero gives a speed of 0 instead of a division by zero; 600 game seconds in 10
    // wall seconds give 60x.
    const double speed = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    return fmt::format(
        "summary: {} levels, {} attempts, {} won, {} lost, {} skipped, {} capped, {:.1f} game s in {:.1f} s "
        "wall ({:.0f}x), {} error lines",
        LevelsDone(), m_attempts, Count(Result::Won), Count(Result::Lost), Skipped(), Count(Result::Capped),
        gameSeconds, wallSeconds, speed, errorLines);
}

std::string RunTable::LevelTotalsLines() const {
    std::string lines;
    for (int32_t level = 0; level <= GameScenes::LEVEL_COUNT; ++level) {
        const LevelTotals& totals = m_levels[level];
        // Levels without an attempt print nothing, and slot 0 shows as "?".
        if (totals.attempts == 0) continue;
        fmt::format_to(std::back_inserter(lines),
                       "level {}: {} attempt{}, {} won, {:.1f} game s, {} kills, {:.0f} damage taken\n",
                       level == 0 ? std::string("?") : std::to_string(level), totals.attempts,
                       totals.attempts == 1 ? "" : "s", totals.won, totals.gameSeconds, totals.kills,
                       totals.damageTaken);
    }
    return lines;
}

}  // namespace freefall

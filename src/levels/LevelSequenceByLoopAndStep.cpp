/*
 * Finds a record in stages: the sequence picks a loop by its first level, the loop picks a step,
 * and the step picks from its shuffled list. The level index is handed down unchanged to the step,
 * not made relative to the loop. A cached index is answered before the loops or seed are read, so
 * changing those leaves it as it was.
 */
#include "levels/LevelSequenceByLoopAndStep.h"

#include "engine/Log.h"
#include "levels/ShuffleOrdered.h"

namespace VelmoraTools {

namespace {
// Seeds add like 32-bit integers that wrap, so a large seed stays a valid seed.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps by definition, while signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

std::shared_ptr<LevelData> LevelSequenceByLoopAndStep::Step::GetLevel(int32_t index, int32_t seed) const {
    const auto count = static_cast<int32_t>(m_levels.size());
    if (count == 0) {
        engine::Log::Error("[LevelSequence] a step without levels cannot answer level {0}", index);
        return nullptr;
    }
    const int32_t position = index % count;
    if (position < 0) {
        engine::Log::Error("[LevelSequence] level index {0} is out of range for a step", index);
        return nullptr;
    }
    // With 4 levels and seed 10, index 9 takes element 1 of the list shuffled with seed 12.
    return ShuffleOrdered(m_levels, WrappingAdd(seed, index / count))[static_cast<size_t>(position)];
}

std::shared_ptr<LevelData> LevelSequenceByLoopAndStep::Loop::GetLevel(int32_t index, int32_t seed) const {
    const int64_t count = static_cast<int64_t>(m_steps.size());
    if (count == 0) {
        engine::Log::Error("[LevelSequence] a loop without steps cannot answer level {0}", index);
        return nullptr;
    }
    // Widened so the subtraction cannot overflow. With first level 10 and 3 steps, index 14 gives
    // position 1.
    const int64_t position = (static_cast<int64_t>(index) - m_levelMin) % count;
    if (position < 0) {
        engine::Log::Error("[LevelSequence] level index {0} lies below its loop's first level {1}", index,
                           m_levelMin);
        return nullptr;
    }
    return m_steps[static_cast<size_t>(position)].GetLevel(index, seed);
}

std::shared_ptr<LevelData> LevelSequenceByLoopAndStep::GetLevel(int32_t index) {
    if (const auto cached = m_cachedLevels.find(index); cached != m_cachedLevels.end()) {
        m_cachedLevel = cached->second;
        return m_cachedLevel;
    }
    // The latest loop in the list that has started by `index` wins, whatever the order.
    for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
        if (loop->LevelMin() > index) continue;
        m_cachedLevel = loop->GetLevel(index, m_seed);
        // A null answer is not cached, so the next call tries again.
        if (m_cachedLevel) m_cachedLevels[index] = m_cachedLevel;
        return m_cachedLevel;
    }
    if (m_loops.empty()) return m_defaultlevel;

    // Below every loop: move up by whole turns of the first loop's steps.
    const Loop& first = m_loops.front();
    const int64_t stepCount = first.NumberOfStep();
    if (stepCount == 0) {
        engine::Log::Error("[LevelSequence] the first loop has no steps; level {0} has no record", index);
        return nullptr;
    }
    const int64_t shortfall = static_cast<int64_t>(first.LevelMin()) - index;
    // Rounds the shortfall up to whole turns, which keeps the step. With first level 10, 4 steps
    // and index 3, the shortfall 7 becomes 8 and the adjusted index 11, at step position 1.
    const int64_t adjusted = index + (shortfall + stepCount - 1) / stepCount * stepCount;
    if (adjusted > INT32_MAX) {
        engine::Log::Error("[LevelSequence] level {0} cannot be moved into the first loop", index);
        return nullptr;
    }
    const auto adjustedIndex = static_cast<int32_t>(adjusted);
    m_cachedLevel = first.GetLevel(adjustedIndex, m_seed);
    // Stored under the adjusted index, and a record already cached there stays.
    if (m_cachedLevel) m_cachedLevels.try_emplace(adjustedIndex, m_cachedLevel);
    return m_cachedLevel;
}

}  // namespace VelmoraTools

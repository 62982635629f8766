/*
 * Answers indices inside the list directly and folds later ones into the part that starts at the
 * reset index.
 */
#include "levels/LevelSequenceByLoop.h"

#include "engine/Log.h"

namespace VelmoraTools {

std::shared_ptr<LevelData> LevelSequenceByLoop::GetLevel(int32_t index) {
    const int64_t count = static_cast<int64_t>(m_levelsData.size());
    if (index < 0) {
        engine::Log::Error("[LevelSequence] level index {0} is out of range", index);
        return nullptr;
    }
    if (index < count) return m_levelsData[static_cast<size_t>(index)];
    // A reset index outside [0, count) leaves no loop to cycle through.
    if (m_resetIndex < 0 || m_resetIndex >= count) {
        engine::Log::Error(
            "[LevelSequence] reset index {0} is outside the {1} levels; level {2} has no record",
            m_resetIndex, count, index);
        return nullptr;
    }
    // With 5 levels and reset index 2 the loop has 3 entries: index 5 gives 2, index 7 gives 4 and
    // index 8 gives 2 again.
    const int64_t loopLength = count - m_resetIndex;
    return m_levelsData[static_cast<size_t>(m_resetIndex + (index - count) % loopLength)];
}

}  // namespace VelmoraTools

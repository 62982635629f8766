/*
 * Answers negative indices before the base class would reject them as errors.
 */
#include "levels/LevelSequenceByLoopAndHub.h"

namespace VelmoraTools {

std::shared_ptr<LevelData> LevelSequenceByLoopAndHub::GetLevel(int32_t index) {
    if (index < 0) return m_hubData;
    return LevelSequenceByLoop::GetLevel(index);
}

}  // namespace VelmoraTools

#pragma once
// Maps any level index to one level record (an authored data asset).
#include <cstdint>
#include <memory>

#include "levels/LevelData.h"

namespace VelmoraTools {

class LevelSequence {
public:
    virtual ~LevelSequence() = default;
    // The record for `index`; null, with an error line, when the authored data cannot map it.
    virtual std::shared_ptr<LevelData> GetLevel(int32_t index) = 0;
};

}  // namespace VelmoraTools

#pragma once
// The authored list in order, then for ever the records from the reset index to the end.
#include <cstdint>
#include <memory>
#include <vector>

#include "levels/LevelSequence.h"

namespace VelmoraTools {

class LevelSequenceByLoop : public LevelSequence {
public:
    using Records = std::vector<std::shared_ptr<LevelData>>;

    const Records& LevelsData() const { return m_levelsData; }
    void SetLevelsData(Records levelsData) { m_levelsData = std::move(levelsData); }
    int32_t ResetIndex() const { return m_resetIndex; }
    void SetResetIndex(int32_t resetIndex) { m_resetIndex = resetIndex; }

    int32_t NbLevels() const { return static_cast<int32_t>(m_levelsData.size()); }
    int32_t MaxIndex() const { return NbLevels() - 1; }

    std::shared_ptr<LevelData> GetLevel(int32_t index) override;

protected:
    Records m_levelsData;
    int32_t m_resetIndex = 0;
};

}  // namespace VelmoraTools

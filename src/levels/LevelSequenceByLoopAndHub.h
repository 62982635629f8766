#pragma once
// A looping sequence with a hub level answered for every negative index.
#include <memory>

#include "levels/LevelSequenceByLoop.h"

namespace VelmoraTools {

class LevelSequenceByLoopAndHub : public LevelSequenceByLoop {
public:
    const std::shared_ptr<LevelData>& HubData() const { return m_hubData; }
    void SetHubData(std::shared_ptr<LevelData> hubData) { m_hubData = std::move(hubData); }

    std::shared_ptr<LevelData> GetLevel(int32_t index) override;

protected:
    std::shared_ptr<LevelData> m_hubData;
};

}  // namespace VelmoraTools

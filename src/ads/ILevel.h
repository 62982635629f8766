#pragma once
// What the game reports about one level. Every call returns the same record, so
// calls chain: GetLevel(n).ProgressionComplete().PostTime().
#include <string>

namespace DulmoSDK::Analytics {

class ILevel {
public:
    virtual ~ILevel() = default;

    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(float score) = 0;
    virtual ILevel& Progression(float percentage) = 0;
    virtual ILevel& EarnMoney(float earnedValue, float totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
    virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;
};

}  // namespace DulmoSDK::Analytics

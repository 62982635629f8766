#pragma once
// The SDK's record of one level: sends its progression, timing and custom events,
// named after the level ("Level_0001"), to the analytics fan-out.
//
// Timing is per attempt: ProgressionStart starts the attempt's clock; a result
// (complete or failed) posts the attempt's "Time:" event once and starts the clock
// again, so a retry reported without a start does not count earlier attempts. The
// PostTime that callers chain right after a result is already covered by it and
// sends nothing.
#include <string>

#include "ads/ILevel.h"

namespace DulmoSDK::Analytics {

class AnalyticsFanOut;

class Level : public ILevel {
public:
    explicit Level(std::string levelNumber);
    Level(std::string levelNumber, AnalyticsFanOut& analyticsManager);

    // Digits only: zero-padded to four ("7" → "Level_0007", "12345" → "Level_12345");
    // any other name is used as it is ("Bonus" → "Level_Bonus").
    static std::string FormatLevelNumber(const std::string& levelNumber);

    const std::string& LevelNumber() const { return _levelNumber; }
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }
    // Unscaled seconds when the running attempt started (0 until the first start).
    float LevelStartedDate() const { return _levelStartedDate; }

    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& PostTime() override;
    ILevel& Score(float score) override;
    ILevel& Progression(float percentage) override;
    ILevel& EarnMoney(float earnedValue, float totalValue) override;
    ILevel& Reset() override;
    ILevel& Skip() override;
    ILevel& CustomEvent(const std::string& eventName) override;
    ILevel& CustomEvent(const std::string& eventName, float eventValue) override;

    // Unscaled seconds of the running world (0 without one).
    static float UnscaledNow();

private:
    void SendTime();
    void EndAttempt();

    AnalyticsFanOut* _analyticsManager;
    std::string _levelNumber;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0.0f;
    bool _resultTimePosted = false;
};

}  // namespace DulmoSDK::Analytics

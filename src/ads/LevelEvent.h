#pragma once
// The maker's record of one level ("Level_0003"), optionally with an id
// ("LvlId_abc") and a world ("World_0002"): progression, money, score, performance
// and custom events, timed by the session playtime. Steps are created on first use.
#include <map>
#include <string>

#include "ads/StepEvent.h"
#include "engine/platform/AnalyticsEvent.h"

namespace VelmoraTools::DulmoManager {

class LevelEvent {
public:
    LevelEvent(int levelIndex, const std::string& levelId);
    LevelEvent(const LevelEvent&) = delete;
    LevelEvent& operator=(const LevelEvent&) = delete;

    void SetWorld(int worldIndex);
    StepEvent& GetStep(int stepIndex);

    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
    void ProgressionStart();
    void ProgressionComplete();
    void ProgressionFailed();
    void Reset();
    void Skip();
    void Money(float value, float valueInWallet);
    void Score(float value);
    void Progression(float value);
    void PlayerPerformance(const std::string& name, int value);
    void PlayerPerformance(const std::string& name, float value);
    void PlayerPerformance(const std::string& name, const std::string& value);
    void IncrementalUpgrade(const std::string& name, int level);
    void IncrementalOfflineReward(float value);

    std::string index;
    std::string id;
    bool hasId = false;
    std::string world;
    std::string indexAndWorld;
    bool hasWorld = false;
    std::map<int, StepEvent> stepEvents;
    StepEvent* bStepEvent = nullptr;
    float sessionPlaytimeStart = 0.0f;

private:
    void Progress(engine::ProgressionStatus status);
};

}  // namespace VelmoraTools::DulmoManager

#pragma once
// One step of a level ("Part_0002") for the maker's analytics: progression events
// with the level and step names, and the step's playing time.
#include <string>

namespace VelmoraTools::DulmoManager {

class LevelEvent;

class StepEvent {
public:
    StepEvent(LevelEvent& owner, int stepIndex);
    StepEvent(const StepEvent&) = delete;
    StepEvent& operator=(const StepEvent&) = delete;

    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);
    void ProgressionStart();
    void ProgressionComplete();
    void ProgressionFailed();
    void Reset();
    void Skip();

    LevelEvent& levelEvent;
    std::string index;
    float sessionPlaytimeStart = 0.0f;

private:
    void PostTime();
};

}  // namespace VelmoraTools::DulmoManager

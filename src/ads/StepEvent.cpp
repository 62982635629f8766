/*
 * Reports one step's events under its level's name and its own. Starting a step sends the status
 * and notes the session playtime; completing or failing it sends the status and then the time
 * spent since that start.
 */
#include "ads/StepEvent.h"

#include <fmt/format.h>

#include "ads/Analytics.h"
#include "ads/AnalyticsTime.h"
#include "ads/EventText.h"
#include "ads/LevelEvent.h"

namespace VelmoraTools::DulmoManager {

using DulmoSDK::EventText;
using engine::ProgressionStatus;

// Keeps only a reference to the level, so the level must outlive the step.
StepEvent::StepEvent(LevelEvent& owner, int stepIndex)
    : levelEvent(owner), index(fmt::format("Part_{0}", EventText::FourDigits(stepIndex))) {}

// A start at playtime 40 and an end at 65 send 25 under "Time:Level_0003:Part_0002". Without a
// start, the whole session playtime is sent.
void StepEvent::PostTime() {
    Analytics::SendDesign(fmt::format("Time:{0}:{1}", levelEvent.index, index),
                          AnalyticsTime::CurrentSessionPlaytime() - sessionPlaytimeStart);
}

void StepEvent::ProgressionStart() {
    Analytics::SendProgression(ProgressionStatus::Start, levelEvent.index, index);
    sessionPlaytimeStart = AnalyticsTime::CurrentSessionPlaytime();
}

void StepEvent::ProgressionComplete() {
    Analytics::SendProgression(ProgressionStatus::Complete, levelEvent.index, index);
    PostTime();
}

void StepEvent::ProgressionFailed() {
    Analytics::SendProgression(ProgressionStatus::Fail, levelEvent.index, index);
    PostTime();
}

// Only reports the reset; the start time stays as it was.
void StepEvent::Reset() {
    Analytics::SendDesign(fmt::format("Reset:{0}:{1}", levelEvent.index, index));
}

void StepEvent::Skip() {
    Analytics::SendDesign(fmt::format("Skip:{0}:{1}", levelEvent.index, index));
}

void StepEvent::CustomEvent(const std::string& eventName) {
    Analytics::SendDesign(fmt::format("{0}:{1}:{2}", levelEvent.index, index, eventName));
}

void StepEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Analytics::SendDesign(fmt::format("{0}:{1}:{2}", levelEvent.index, index, eventName), eventValue);
}

}  // namespace VelmoraTools::DulmoManager

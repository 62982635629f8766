/*
 * Builds the event names for one level and sends them through Analytics, which drops them while
 * the service is not running. A level is named by its index, optionally by an id as well, and
 * SetWorld extends the name used for money, score, progress, performance, upgrade and offline
 * reward events. Progression, time, reset, skip and custom events keep the index alone.
 * ProgressionStart must come before a result, since it stores the playtime from which the result's
 * time is measured.
 */
#include "ads/LevelEvent.h"

#include <fmt/format.h>

#include "ads/Analytics.h"
#include "ads/AnalyticsTime.h"
#include "ads/EventText.h"

namespace VelmoraTools::DulmoManager {

using DulmoSDK::EventText;
using engine::ProgressionStatus;

// Index 7 gives "Level_0007". Until SetWorld is called, indexAndWorld is just this name, so events
// that use it work without a world.
LevelEvent::LevelEvent(int levelIndex, const std::string& levelId)
    : index(fmt::format("Level_{0}", EventText::FourDigits(levelIndex))), indexAndWorld(index) {
    if (!levelId.empty()) {
        id = fmt::format("LvlId_{0}", levelId);
        hasId = true;
    }
}

void LevelEvent::SetWorld(int worldIndex) {
    world = fmt::format("World_{0}", EventText::FourDigits(worldIndex));
    // Built from index rather than from the previous value, so a second call replaces the world
    // instead of adding one: level 7 in world 2 gives "Level_0007:World_0002".
    indexAndWorld = fmt::format("{0}:{1}", index, world);
    hasWorld = true;
}

StepEvent& LevelEvent::GetStep(int stepIndex) {
    // A step is created on the first request for its index; later requests return the same one,
    // and bStepEvent follows the latest request.
    auto [found, created] = stepEvents.try_emplace(stepIndex, *this, stepIndex);
    bStepEvent = &found->second;
    return found->second;
}

void LevelEvent::Progress(ProgressionStatus status) {
    Analytics::SendProgression(status, index);
    // A level with an id reports its progression twice, once under each name.
    if (hasId) Analytics::SendProgression(status, id);
}

void LevelEvent::ProgressionStart() {
    Progress(ProgressionStatus::Start);
    sessionPlaytimeStart = AnalyticsTime::CurrentSessionPlaytime();
}

void LevelEvent::ProgressionComplete() {
    Progress(ProgressionStatus::Complete);
    // The time is session playtime, which adds at most one second per frame, so a long pause
    // hardly counts: a start at 30 and a result at 50 send 20.
    Analytics::SendDesign(fmt::format("Time:{0}", index),
                          AnalyticsTime::CurrentSessionPlaytime() - sessionPlaytimeStart);
}

void LevelEvent::ProgressionFailed() {
    Progress(ProgressionStatus::Fail);
    Analytics::SendDesign(fmt::format("Time:{0}", index),
                          AnalyticsTime::CurrentSessionPlaytime() - sessionPlaytimeStart);
}

void LevelEvent::Reset() {
    Analytics::SendDesign(fmt::format("Reset:{0}", index));
}

void LevelEvent::Skip() {
    Analytics::SendDesign(fmt::format("Skip:{0}", index));
}

void LevelEvent::Money(float value, float valueInWallet) {
    Analytics::SendDesign(fmt::format("ClaimableMoney:{0}", indexAndWorld), value);
    Analytics::SendDesign(fmt::format("TotalMoney:{0}", indexAndWorld), valueInWallet);
}

void LevelEvent::Score(float value) {
    Analytics::SendDesign(fmt::format("Score:{0}", indexAndWorld), value);
}

void LevelEvent::Progression(float value) {
    Analytics::SendDesign(fmt::format("Progression:{0}", indexAndWorld), value);
}

void LevelEvent::PlayerPerformance(const std::string& name, int value) {
    PlayerPerformance(name, EventText::Integer(value));
}

void LevelEvent::PlayerPerformance(const std::string& name, float value) {
    // Seven significant digits hide the noise of widening a float to double, so 0.1f is written as
    // "0.1".
    PlayerPerformance(name, EventText::Decimal(value));
}

void LevelEvent::PlayerPerformance(const std::string& name, const std::string& value) {
    // The value is part of the event name and no number is sent with it, so each distinct value
    // forms an event name of its own.
    Analytics::SendDesign(fmt::format("PlayerPerformance:{0}:{1}:{2}", indexAndWorld, name, value));
}

void LevelEvent::IncrementalUpgrade(const std::string& name, int level) {
    // The name is joined directly to "Lvl": "Speed" at upgrade level 3 on level 7, with no world
    // set, gives "SpeedLvl:Level_0007:3".
    Analytics::SendDesign(fmt::format("{0}Lvl:{1}:{2}", name, indexAndWorld, EventText::Integer(level)));
}

void LevelEvent::IncrementalOfflineReward(float value) {
    Analytics::SendDesign(fmt::format("OfflineReward:{0}", indexAndWorld), value);
}

void LevelEvent::CustomEvent(const std::string& eventName) {
    // The level comes first here, unlike in events such as "Score:", so a level's custom events
    // share its name as their prefix.
    Analytics::SendDesign(fmt::format("{0}:{1}", index, eventName));
}

void LevelEvent::CustomEvent(const std::string& eventName, float eventValue) {
    Analytics::SendDesign(fmt::format("{0}:{1}", index, eventName), eventValue);
}

}  // namespace VelmoraTools::DulmoManager

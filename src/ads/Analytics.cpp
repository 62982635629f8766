/*
 * Sends design and progression events to the platform analytics service and keeps the level
 * records. Both send methods check the service at the moment of the call, so an event sent before
 * it has started is dropped, not queued.
 */
#include "ads/Analytics.h"

#include "engine/platform/Services.h"

namespace VelmoraTools::DulmoManager {

using engine::Services;

void Analytics::SendDesign(const std::string& eventId, std::optional<double> value) {
    engine::AnalyticsService& service = Services::Analytics();
    if (service.IsInitialized()) service.DesignEvent(eventId, value);
}

void Analytics::SendProgression(engine::ProgressionStatus status, const std::string& progression01,
                                const std::string& progression02) {
    engine::AnalyticsService& service = Services::Analytics();
    if (service.IsInitialized()) service.ProgressionEvent(status, progression01, progression02);
}

void Analytics::CustomEvent(const std::string& eventName) {
    SendDesign(eventName);
}

void Analytics::CustomEvent(const std::string& eventName, float eventValue) {
    SendDesign(eventName, eventValue);
}

LevelEvent& Analytics::GetLevel(int index, const std::string& id) {
    // The record is built from index and id only when the index is new. Map nodes do not move, so
    // the returned reference and bLevelEvent stay valid as more levels are added, until Clear.
    auto [found, created] = levelEvents.try_emplace(index, index, id);
    bLevelEvent = &found->second;
    return found->second;
}

void Analytics::Clear() {
    bLevelEvent = nullptr;
    levelEvents.clear();
}

}  // namespace VelmoraTools::DulmoManager

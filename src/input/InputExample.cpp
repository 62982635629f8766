/*
 * Shows how touch events can feed a simple text display: down and held events rewrite the finger's
 * panel and release removes it, so the map holds entries only for fingers between the two.
 */
#include "input/InputExample.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace VelmoraTools::TouchInput {

std::string InputExample::PanelText(int fingerId) const {
    const auto found = _panels.find(fingerId);
    return found == _panels.end() ? std::string() : found->second;
}

void InputExample::ShowPanel(const FingerTouch& finger) {
    // operator[] creates the entry on the first call and overwrites it afterwards, so down and
    // held can share this method.
    _panels[finger.id] = fmt::format("Id : {}\nOver UI : {}\nDrag : {}\nHold : {}", finger.id,
                                     finger.isOverUI, glm::length(finger.diff()), finger.holdDuration);
}

void InputExample::OnDown(const FingerTouch& finger) {
    ShowPanel(finger);
}

void InputExample::OnHeld(const FingerTouch& finger) {
    ShowPanel(finger);
}

void InputExample::OnUp(const FingerTouch& finger) {
    _panels.erase(finger.id);
}

void InputExample::OnTap(const FingerTouch&) {}

void InputExample::OnSwipe(const SwipeInfo& swipe) {
    engine::Log::Info("Swipe Detected! Direction : {0}, Angle : {1}, Length : {2}",
                      SwipeInfo::ToString(swipe.direction), swipe.angle, swipe.length);
}

}  // namespace VelmoraTools::TouchInput

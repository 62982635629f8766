#pragma once
// Forwards an animation event to an authored list of callbacks. Clips on the animator of
// this object reach it with an event named "LaunchEvent"; other event names are left to
// the object's other receivers.
#include <string_view>

#include "engine/Event.h"
#include "engine/animation/AnimationEventReceiver.h"

namespace freefall {

class AnimationEventRelay : public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view EVENT_NAME = "LaunchEvent";

    engine::Event<> _event;

    void LaunchEvent() { _event.Invoke(); }

    void OnAnimationEvent(std::string_view name) override;
};

}  // namespace freefall

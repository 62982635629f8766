/*
 * Compares the whole event name, case included, before invoking the callbacks.
 */
#include "ambient/AnimationEventRelay.h"

namespace freefall {

void AnimationEventRelay::OnAnimationEvent(std::string_view name) {
    if (name == EVENT_NAME) LaunchEvent();
}

}  // namespace freefall

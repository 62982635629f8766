#pragma once
// Receives the events of the clips an animator on the same object plays. Derive
// from it and override OnAnimationEvent; every enabled receiver on the animated
// object is told, in the order they were added.
#include <string_view>

#include "engine/Component.h"

namespace engine {

class AnimationEventReceiver : public Component {
public:
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

}  // namespace engine

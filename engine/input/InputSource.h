#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Something that produces raw input: the SDL event queue, or a script of injected
// events (tests, the bot, replays). Polled once per frame by the input system.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends every event that arrived since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine

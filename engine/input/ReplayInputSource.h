#pragma once
// Recorded input played back verbatim: the events queued for the next frame are handed
// to the input system at its poll, in order, as the sources of the recorded run gave them.
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ReplayInputSource : public InputSource {
public:
    // The events of the next frame go here; the buffer is reused from frame to frame.
    std::vector<InputEvent>& NextFrame() { return m_next; }

    void Poll(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> m_next;
};

}  // namespace engine

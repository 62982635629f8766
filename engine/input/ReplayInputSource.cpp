/*
 * Hands over the queued events and empties the queue for refilling.
 */
#include "engine/input/ReplayInputSource.h"

namespace engine {

void ReplayInputSource::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_next.begin(), m_next.end());
    m_next.clear();
}

}  // namespace engine

/*
 * Marks an operation done before calling its waiting callbacks, so a callback added during that
 * round runs at once.
 */
#include "engine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        CallGuarded("A completion callback", [&] { callback(*this); });
        return;
    }
    m_completed.Add(std::move(callback));
}

void AsyncOperation::Complete() {
    m_progress = 1.0f;
    m_done = true;
    m_completed.Invoke(*this);
}

}  // namespace engine

#pragma once
// Progress of a scene load or unload that advances over several frames.
#include "engine/Event.h"

namespace engine {

class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    // Called once, when the operation has completed (immediately if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Complete();

    float m_progress = 0.0f;
    bool m_done = false;
    OneShotEvent<AsyncOperation&> m_completed;
};

}  // namespace engine

#pragma once
// Input scripted from code: tests, the autoplay bot and replays. Calls queue
// events that the input system applies at the next frame's poll, in call order.
#include <map>
#include <set>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class InjectedInputSource : public InputSource {
public:
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    // Ends at the last position given for that finger.
    void EndTouch(int fingerId);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);

    void MoveMouse(Vector2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);

    // Fingers that were begun and not yet ended or canceled.
    bool IsFingerDown(int fingerId) const { return m_fingerPositions.count(fingerId) != 0; }
    size_t PendingEventCount() const { return m_pending.size(); }

    void Poll(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> m_pending;
    std::map<int, Vector2> m_fingerPositions;
    std::set<KeyCode> m_keysDown;
    std::set<int> m_mouseButtonsDown;
    Vector2 m_mousePosition{0.0f, 0.0f};
};

}  // namespace engine

/*
 * Queues scripted input until the input system polls it. Each call checks the request against what
 * is already down, updates that record at once and appends an event to m_pending, which Poll hands
 * over and empties. The records outlast a poll, so a touch or key can stay down over many frames
 * until it is ended or released.
 */
#include "engine/input/InjectedInputSource.h"

#include "engine/Log.h"

namespace engine {

using Kind = InputEvent::Kind;

void InjectedInputSource::BeginTouch(int fingerId, Vector2 position) {
    if (fingerId < 0) {
        Log::Warning("InjectedInputSource: finger id {0} is negative; the touch is skipped", fingerId);
        return;
    }
    if (IsFingerDown(fingerId)) {
        Log::Warning("InjectedInputSource: finger {0} is already down; BeginTouch skipped", fingerId);
        return;
    }
    m_fingerPositions[fingerId] = position;
    m_pending.push_back(InputEvent::Touch(Kind::TouchBegin, fingerId, position));
}

void InjectedInputSource::MoveTouch(int fingerId, Vector2 position) {
    auto found = m_fingerPositions.find(fingerId);
    if (found == m_fingerPositions.end()) {
        Log::Warning("InjectedInputSource: finger {0} is not down; MoveTouch skipped", fingerId);
        return;
    }
    // Kept up to date because EndTouch without a position and CancelTouch report the finger here.
    found->second = position;
    m_pending.push_back(InputEvent::Touch(Kind::TouchMove, fingerId, position));
}

void InjectedInputSource::EndTouch(int fingerId) {
    auto found = m_fingerPositions.find(fingerId);
    if (found == m_fingerPositions.end()) {
        Log::Warning("InjectedInputSource: finger {0} is not down; EndTouch skipped", fingerId);
        return;
    }
    // The position goes over by value, so it outlives the map entry that the overload erases.
    EndTouch(fingerId, found->second);
}

void InjectedInputSource::EndTouch(int fingerId, Vector2 position) {
    if (m_fingerPositions.erase(fingerId) == 0) {
        Log::Warning("InjectedInputSource: finger {0} is not down; EndTouch skipped", fingerId);
        return;
    }
    m_pending.push_back(InputEvent::Touch(Kind::TouchEnd, fingerId, position));
}

void InjectedInputSource::CancelTouch(int fingerId) {
    auto found = m_fingerPositions.find(fingerId);
    if (found == m_fingerPositions.end()) {
        Log::Warning("InjectedInputSource: finger {0} is not down; CancelTouch skipped", fingerId);
        return;
    }
    // Queued before the erase, which invalidates the iterator the position is read through.
    m_pending.push_back(InputEvent::Touch(Kind::TouchCancel, fingerId, found->second));
    m_fingerPositions.erase(found);
}

void InjectedInputSource::PressKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    if (!m_keysDown.insert(key).second) return;  // already held: key repeat is not a new press
    m_pending.push_back(InputEvent::Key(Kind::KeyDown, key));
}

void InjectedInputSource::ReleaseKey(KeyCode key) {
    // Releasing a key that is not held queues nothing and logs nothing, unlike the touch calls.
    if (m_keysDown.erase(key) == 0) return;
    m_pending.push_back(InputEvent::Key(Kind::KeyUp, key));
}

void InjectedInputSource::MoveMouse(Vector2 position) {
    // Remembered because button events carry a position too: a press after MoveMouse happens where
    // the mouse was moved to.
    m_mousePosition = position;
    m_pending.push_back(InputEvent::Mouse(Kind::MouseMove, 0, position));
}

void InjectedInputSource::PressMouseButton(int button) {
    // The button number is not checked here; Input drops numbers outside 0 to 2.
    if (!m_mouseButtonsDown.insert(button).second) return;
    m_pending.push_back(InputEvent::Mouse(Kind::MouseButtonDown, button, m_mousePosition));
}

void InjectedInputSource::ReleaseMouseButton(int button) {
    if (m_mouseButtonsDown.erase(button) == 0) return;
    m_pending.push_back(InputEvent::Mouse(Kind::MouseButtonUp, button, m_mousePosition));
}

void InjectedInputSource::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

}  // namespace engine

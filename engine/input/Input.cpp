/*
 * Turns a frame's raw events into the state that game code queries. ApplyFrame first ages last
 * frame's state, then offers each event, the deferred ones before the new, to ApplyTouch or
 * ApplyPress; these take it or return false, which puts it off to the next frame. Finally it
 * copies the private finger records in m_fingers to m_touches, the list that the touch queries
 * read. Query results therefore stay the same until the next ApplyFrame or Clear.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/Log.h"

namespace engine {

using Kind = InputEvent::Kind;

namespace {
// A finished finger stays in m_fingers until the next ApplyFrame erases it, and until then
// ApplyTouch puts off further events for its id.
bool IsFinished(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}
}  // namespace

// The reference points into m_touches, which the next ApplyFrame refills, so copy the touch to
// keep it longer.
const Touch& Input::GetTouch(size_t index) const {
    if (index < m_touches.size()) return m_touches[index];
    Log::Error("Input: touch index {0} is out of range ({1} touches)", index, m_touches.size());
    static const Touch none{.phase = TouchPhase::Ended, .tapCount = 0};
    return none;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : m_touches) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

bool Input::AnyKey() const {
    // Keys alone count here; a held mouse button does not.
    return std::find(m_keyHeld.begin(), m_keyHeld.end(), true) != m_keyHeld.end();
}

bool Input::AnyKeyDown() const {
    return std::find(m_keyDown.begin(), m_keyDown.end(), true) != m_keyDown.end();
}

Vector2 Input::PrimaryPointerPosition() const {
    // The front touch is the finger that has been down longest. When it goes while others stay,
    // the next one takes over and the position can jump.
    return m_touches.empty() ? m_mousePosition : m_touches.front().position;
}

void Input::Clear() {
    m_fingers.clear();
    m_touches.clear();
    // Deferred events go too, or a postponed press would turn up in the frame after the clear. The
    // mouse position is kept.
    m_deferred.clear();
    m_lastTaps.clear();
    m_keyHeld.fill(false);
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_buttonHeld.fill(false);
    m_buttonDown.fill(false);
    m_buttonUp.fill(false);
}

// The pointer is good until m_fingers next grows or shrinks.
Input::Finger* Input::FindFinger(int fingerId) {
    for (Finger& finger : m_fingers) {
        if (finger.touch.fingerId == fingerId) return &finger;
    }
    return nullptr;
}

void Input::ApplyFrame(const std::vector<InputEvent>& events, double realTime) {
    // Touches reported as ended last frame are gone; the others start the frame still.
    std::erase_if(m_fingers, [](const Finger& finger) { return IsFinished(finger.touch); });
    for (Finger& finger : m_fingers) {
        finger.lastFramePosition = finger.touch.position;
        finger.touch.phase = TouchPhase::Stationary;
        finger.touch.deltaPosition = Vector2(0.0f);
        finger.beganThisFrame = false;
    }
    // The edges last one frame while the held arrays carry on. They must be reset before the
    // events are applied, because ApplyPress reads them to decide whether an event has to wait.
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_buttonDown.fill(false);
    m_buttonUp.fill(false);

    // Last frame's deferred events first; the emptied list takes this frame's deferrals.
    std::vector<InputEvent>& queue = m_queue;
    // After the swap m_deferred holds the events already handled last frame, so the clear has to
    // come after it.
    queue.swap(m_deferred);
    m_deferred.clear();
    queue.insert(queue.end(), events.begin(), events.end());

    // Once one event of a finger, key or button waits for the next frame, the later
    // ones of the same finger, key or button wait with it so their order is kept.
    std::set<int> waitingFingers;
    std::set<KeyCode> waitingKeys;
    std::set<int> waitingButtons;
    // Example: down, up, down of one key in a single frame. The first down is taken, the up is
    // refused and the second down waits untried; if tried, it would pass for a repeat and be lost.
    // The next frame takes the up and refuses the down, which is then taken in the third frame.
    for (const InputEvent& event : queue) {
        switch (event.kind) {
            case Kind::TouchBegin:
            case Kind::TouchMove:
            case Kind::TouchEnd:
            case Kind::TouchCancel:
                if (waitingFingers.count(event.fingerId) != 0 || !ApplyTouch(event, realTime)) {
                    waitingFingers.insert(event.fingerId);
                    m_deferred.push_back(event);
                }
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                // An invalid key is dropped, not deferred; its number must not reach the arrays as
                // an index.
                if (!Valid(event.key)) break;
                if (waitingKeys.count(event.key) != 0 ||
                    !ApplyPress(m_keyHeld, m_keyDown, m_keyUp, Index(event.key),
                                event.kind == Kind::KeyDown)) {
                    waitingKeys.insert(event.key);
                    m_deferred.push_back(event);
                }
                break;
            case Kind::MouseButtonDown:
            case Kind::MouseButtonUp: {
                if (!ValidButton(event.mouseButton)) break;
                m_mousePosition = event.position;
                const auto button = static_cast<size_t>(event.mouseButton);
                if (waitingButtons.count(event.mouseButton) != 0 ||
                    !ApplyPress(m_buttonHeld, m_buttonDown, m_buttonUp, button,
                                event.kind == Kind::MouseButtonDown)) {
                    waitingButtons.insert(event.mouseButton);
                    m_deferred.push_back(event);
                }
                break;
            }
            case Kind::MouseMove:
                m_mousePosition = event.position;
                break;
        }
    }

    m_touches.clear();
    for (Finger& finger : m_fingers) {
        Touch& touch = finger.touch;
        // A finger that began this frame stays Began even if it has moved since; its position is
        // already the latest one.
        if (!finger.beganThisFrame) {
            // The delta is the net movement of the frame: moves from x 10 to 14 and then 20 give
            // 10. Moves that lead back to the start leave the touch Stationary.
            touch.deltaPosition = touch.position - finger.lastFramePosition;
            if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vector2(0.0f)) {
                touch.phase = TouchPhase::Moved;
            }
        }
        // A resting touch keeps the time of its last change.
        if (touch.phase != TouchPhase::Stationary) touch.time = realTime;
        m_touches.push_back(touch);
    }
}

// Returns true for ignored events as well, so that they are not tried again; false means the frame
// already shows a phase that this event would overwrite.
bool Input::ApplyTouch(const InputEvent& event, double realTime) {
    Finger* finger = FindFinger(event.fingerId);
    switch (event.kind) {
        case Kind::TouchBegin: {
            if (finger != nullptr) {
                // The same finger ended earlier in this frame: its new touch starts next frame.
                if (IsFinished(finger->touch)) return false;
                Log::Warning("Input: finger {0} began while already down; the event is skipped",
                             event.fingerId);
                return true;
            }
            Finger added;
            added.touch.fingerId = event.fingerId;
            added.touch.position = event.position;
            added.touch.startPosition = event.position;
            added.touch.phase = TouchPhase::Began;
            added.touch.time = realTime;
            added.lastFramePosition = event.position;
            added.beganThisFrame = true;
            // Example: a touch with count 1 ends at 2.0 s; the same finger beginning at 2.3 s
            // within 50 pixels gets count 2, but at 2.6 s it starts afresh.
            auto lastTap = m_lastTaps.find(event.fingerId);
            if (lastTap != m_lastTaps.end() && realTime - lastTap->second.time <= MULTI_TAP_SECONDS &&
                glm::distance(lastTap->second.position, event.position) <= MULTI_TAP_PIXELS) {
                added.touch.tapCount = lastTap->second.count + 1;
            }
            m_fingers.push_back(added);
            return true;
        }
        case Kind::TouchMove:
            if (finger == nullptr) return true;  // a finger that went down before this input started
            // The wait leads nowhere unless a new touch begins: next frame the finger is gone and
            // the move is dropped.
            if (IsFinished(finger->touch)) return false;
            finger->touch.position = event.position;
            return true;
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            if (finger == nullptr) return true;
            // A touch is seen as Began for one frame at least, and as Ended for exactly one.
            if (finger->beganThisFrame || IsFinished(finger->touch)) return false;
            finger->touch.position = event.position;
            if (event.kind == Kind::TouchEnd) {
                finger->touch.phase = TouchPhase::Ended;
                m_lastTaps[event.fingerId] = {realTime, event.position, finger->touch.tapCount};
            } else {
                finger->touch.phase = TouchPhase::Canceled;
                // A canceled touch breaks the chain, so the next one does not count as a further
                // tap.
                m_lastTaps.erase(event.fingerId);
            }
            return true;
        }
        default:
            return true;
    }
}

// Serves keys and mouse buttons alike. It keeps down and up from both being set for one index in
// the same frame: a press is refused after a release, and a release after a press.
template <size_t N>
bool Input::ApplyPress(std::array<bool, N>& held, std::array<bool, N>& down, std::array<bool, N>& up,
                       size_t index, bool press) {
    if (press) {
        if (held[index]) return true;  // repeat
        if (up[index]) return false;   // released earlier this frame: press again next frame
        held[index] = true;
        down[index] = true;
        return true;
    }
    // A release without a known press, for example after Clear, is used up without effect.
    if (!held[index]) return true;
    if (down[index]) return false;  // pressed earlier this frame: release next frame
    held[index] = false;
    up[index] = true;
    return true;
}

}  // namespace engine

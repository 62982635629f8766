#pragma once
// The input state of one world for the current frame: touches with their phases,
// keys, mouse buttons and the primary pointer. Rebuilt once per frame, at the start
// of the frame, from the events of the world's input sources.
//
// Nothing is lost between frames: a finger that begins and ends within one frame
// reports Began in that frame and Ended in the next, and a key pressed and released
// within one frame reports down, then up a frame later.
#include <array>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;
    // A touch that begins this soon and this near after the same finger's last tap
    // counts as a further tap.
    static constexpr double MULTI_TAP_SECONDS = 0.5;
    static constexpr float MULTI_TAP_PIXELS = 50.0f;

    // Starts a new frame at `realTime` and applies `events` in order.
    void ApplyFrame(const std::vector<InputEvent>& events, double realTime);

    size_t TouchCount() const { return m_touches.size(); }
    // Touches in the order their fingers went down. An index out of range is logged
    // and reads an empty, ended touch.
    const Touch& GetTouch(size_t index) const;
    const std::vector<Touch>& Touches() const { return m_touches; }
    // The touch of that finger in this frame, or null.
    const Touch* FindTouch(int fingerId) const;

    bool GetKey(KeyCode key) const { return Valid(key) && m_keyHeld[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return Valid(key) && m_keyDown[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return Valid(key) && m_keyUp[Index(key)]; }
    bool AnyKey() const;
    bool AnyKeyDown() const;

    bool GetMouseButton(int button) const { return ValidButton(button) && m_buttonHeld[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && m_buttonDown[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && m_buttonUp[button]; }
    Vector2 MousePosition() const { return m_mousePosition; }

    // The first touch if there is one, else the mouse.
    Vector2 PrimaryPointerPosition() const;
    bool IsPrimaryPointerDown() const { return !m_touches.empty() || GetMouseButton(0); }

    // Forgets every touch, key and button (no Ended phases are reported).
    void Clear();

private:
    struct Finger {
        Touch touch;
        Vector2 lastFramePosition{0.0f, 0.0f};
        bool beganThisFrame = false;
    };
    struct LastTap {
        double time = 0.0;
        Vector2 position{0.0f, 0.0f};
        int count = 0;
    };

    static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static bool ValidButton(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT; }

    Finger* FindFinger(int fingerId);
    // Each returns false when the event has to wait for the next frame.
    bool ApplyTouch(const InputEvent& event, double realTime);
    template <size_t N>
    static bool ApplyPress(std::array<bool, N>& held, std::array<bool, N>& down, std::array<bool, N>& up,
                           size_t index, bool press);

    std::vector<Finger> m_fingers;
    std::vector<Touch> m_touches;
    std::vector<InputEvent> m_deferred;
    std::vector<InputEvent> m_queue;  // the frame's events, kept so that a frame allocates nothing
    std::map<int, LastTap> m_lastTaps;
    std::array<bool, KEY_CODE_COUNT> m_keyHeld{};
    std::array<bool, KEY_CODE_COUNT> m_keyDown{};
    std::array<bool, KEY_CODE_COUNT> m_keyUp{};
    std::array<bool, MOUSE_BUTTON_COUNT> m_buttonHeld{};
    std::array<bool, MOUSE_BUTTON_COUNT> m_buttonDown{};
    std::array<bool, MOUSE_BUTTON_COUNT> m_buttonUp{};
    Vector2 m_mousePosition{0.0f, 0.0f};
};

}  // namespace engine

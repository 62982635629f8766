#pragma once
// One raw change reported by an input source; Input turns a frame's events into
// touch phases and key states.
#include <cstdint>

#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind : int32_t {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
    };

    Kind kind = Kind::TouchBegin;
    int fingerId = 0;              // touches
    Vector2 position{0.0f, 0.0f};  // touches and mouse, pixels, origin bottom-left
    KeyCode key = KeyCode::None;   // keys
    int mouseButton = 0;           // 0 left, 1 right, 2 middle

    static InputEvent Touch(Kind kind, int fingerId, Vector2 position) {
        InputEvent event;
        event.kind = kind;
        event.fingerId = fingerId;
        event.position = position;
        return event;
    }
    static InputEvent Key(Kind kind, KeyCode key) {
        InputEvent event;
        event.kind = kind;
        event.key = key;
        return event;
    }
    static InputEvent Mouse(Kind kind, int button, Vector2 position) {
        InputEvent event;
        event.kind = kind;
        event.mouseButton = button;
        event.position = position;
        return event;
    }
};

}  // namespace engine

#pragma once
// One frame of recorded input: what the input manager reported at `Time` seconds
// after the recording started. Members are saved in this order.
#include "engine/Json.h"
#include "engine/Math.h"

namespace InputUtils {

struct InputPoint {
    float Time = 0.0f;
    float JoystickH = 0.0f;
    float JoystickV = 0.0f;
    float ControlH = 0.0f;
    float ControlV = 0.0f;
    bool TapDown = false;
    bool Tap = false;
    bool TapUp = false;
    bool DoubleTap = false;
    bool SwipeUp = false;
    bool SwipeRight = false;
    bool SwipeDown = false;
    bool SwipeLeft = false;
    float WorldX = 0.0f;
    float WorldY = 0.0f;
    float WorldZ = 0.0f;

    engine::Vector2 Joystick() const { return {JoystickH, JoystickV}; }
    engine::Vector2 Control() const { return {ControlH, ControlV}; }
    engine::Vector3 World() const { return {WorldX, WorldY, WorldZ}; }
};

ENGINE_JSON_RECORD(InputPoint, Time, JoystickH, JoystickV, ControlH, ControlV, TapDown, Tap, TapUp, DoubleTap,
                   SwipeUp, SwipeRight, SwipeDown, SwipeLeft, WorldX, WorldY, WorldZ)

}  // namespace InputUtils

#include "input/Joystick.h"

#include "input/InputUtilsJoystickDisplay.h"
#include "input/StickResponse.h"

namespace InputUtils {

JoystickDisplay* Joystick::Display() {
    if (!_joystickDisplay) _joystickDisplay = GetComponentInChildren<JoystickDisplay>(true);
    return _joystickDisplay.Get();
}

void Joystick::OnEnable() {
    BaseTouchInput::OnEnable();
    // A return left running from before would go on writing the reset value.
    StopTask(_graviter);
    _input = engine::Vector2(0.0f);
    _isOn = false;
}

void Joystick::OnDisable() {
    BaseTouchInput::OnDisable();
    StopTask(_graviter);
}

void Joystick::OnDown(const FingerTouch& finger) {
    StopTask(_graviter);  // the value stays where the return left it
    _isOn = true;
    _origin = finger.current;
    OnJoystickDown.Invoke();
    OnInputChanged.Invoke(_input);
    SingleActionOnDown.Invoke();
}

void Joystick::OnHeld(const FingerTouch& finger) {
    _input = StickResponse::Shape(finger.diff(), _size, _responseCurve);
    OnInputChanged.Invoke(_input);
}

void Joystick::OnUp(const FingerTouch&) {
    _isOn = false;
    StopTask(_graviter);
    if (_useGravity)
        _graviter = StartTask(StickResponse::ReturningToZero(_input, _gravityTime, OnInputChanged));
    OnJoystickUp.Invoke();
    SingleActionOnUp.Invoke();
}

}  // namespace InputUtils

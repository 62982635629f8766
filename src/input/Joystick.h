#pragma once
// A virtual stick centred where the finger went down: the drag from there, shaped by the
// response curve, gives a value of length 0..1 (full at `_size` pixels). After release it
// returns to zero.
#include "engine/Event.h"
#include "engine/Ref.h"
#include "input/StickInput.h"

namespace InputUtils {

class JoystickDisplay;

class Joystick : public StickInput<Joystick> {
public:
    engine::Event<> OnJoystickDown;
    engine::Event<> OnJoystickUp;

    // The display among this object's descendants (looked up on first use), or null.
    JoystickDisplay* Display();

protected:
    void OnDown(const FingerTouch& finger) override { Press(finger, OnJoystickDown); }
    void OnHeld(const FingerTouch& finger) override { Deflect(finger.diff(), _size); }
    void OnUp(const FingerTouch&) override { Release(OnJoystickUp); }

private:
    engine::Ref<JoystickDisplay> _joystickDisplay;
};

}  // namespace InputUtils

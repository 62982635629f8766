/*
 * Searches the children only while the reference is empty, then reuses what it found.
 */
#include "input/Joystick.h"

#include "input/InputUtilsJoystickDisplay.h"

namespace InputUtils {

JoystickDisplay* Joystick::Display() {
    if (!_joystickDisplay) _joystickDisplay = GetComponentInChildren<JoystickDisplay>(true);
    return _joystickDisplay.Get();
}

}  // namespace InputUtils

/*
 * Ties a touch consumer's handlers to the shared manager's events while the component is enabled.
 * Each event added on enabling needs its matching removal on disabling.
 */
#include "input/BaseTouchInput.h"

#include "input/TouchInputHandler.h"

namespace VelmoraTools::TouchInput {

void BaseTouchInput::OnEnable() {
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    // The handlers are pure virtual, so these member pointers reach the derived class's overrides.
    manager.OnTouchDown.Add(this, &BaseTouchInput::OnDown);
    manager.OnTouchUp.Add(this, &BaseTouchInput::OnUp);
    manager.OnTap.Add(this, &BaseTouchInput::OnTap);
    manager.OnTouchHeld.Add(this, &BaseTouchInput::OnHeld);
    manager.onSwipe.Add(this, &BaseTouchInput::OnSwipe);
}

void BaseTouchInput::OnDisable() {
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    manager.OnTouchDown.Remove(this, &BaseTouchInput::OnDown);
    manager.OnTouchUp.Remove(this, &BaseTouchInput::OnUp);
    manager.OnTap.Remove(this, &BaseTouchInput::OnTap);
    manager.OnTouchHeld.Remove(this, &BaseTouchInput::OnHeld);
    manager.onSwipe.Remove(this, &BaseTouchInput::OnSwipe);
}

}  // namespace VelmoraTools::TouchInput

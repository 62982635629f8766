/*
 * Drives one shared touch manager from whichever handler was created last. OnCreate registers the
 * handler, and OnUpdate forwards each frame to the manager while input is active. Activation can
 * be switched at once or after a delay, and both ways go through a single pending task.
 */
#include "input/TouchInputHandler.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/Liveness.h"

namespace VelmoraTools::TouchInput {

TouchInputHandler* TouchInputHandler::INSTANCE() {
    TouchInputHandler* handler = s_instance.Get();
    return IsAlive(handler) ? handler : nullptr;
}

TouchManager& TouchInputHandler::TOUCH_MANAGER() {
    if (!s_touchManager) {
        TouchInputHandler* handler = INSTANCE();
        if (handler == nullptr) {
            engine::Log::Warning(
                "[TouchInputHandler] No handler in the scene; the touch manager uses default settings");
            s_touchManager = std::make_unique<TouchManager>(TouchManagerSettings{});
        } else {
            // The manager copies these settings, so later edits to the handler's Settings have no
            // effect until ResetTouchManager forces a rebuild.
            s_touchManager = std::make_unique<TouchManager>(handler->Settings);
        }
    }
    return *s_touchManager;
}

void TouchInputHandler::ResetTouchManager() {
    s_touchManager.reset();
}

void TouchInputHandler::OnCreate() {
    // The older handler has to be looked up before s_instance is overwritten, or its object could
    // no longer be found and destroyed.
    if (TouchInputHandler* previous = INSTANCE(); previous != nullptr && previous != this) {
        GetWorld().Destroy(previous->Owner());
    }
    s_instance = this;
    if (autoEnabledOnStart) {
        StopTask(_delayedActivation);
        _isInputActive = true;
    }
}

void TouchInputHandler::OnUpdate() {
    if (_isInputActive) TOUCH_MANAGER().UpdateTouch();
}

void TouchInputHandler::SetActive(bool value) {
    StopTask(_delayedActivation);
    _isInputActive = value;
}

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
    // At most one delayed switch is pending: a newer request replaces the older one, whatever
    // value that one carried.
    StopTask(_delayedActivation);
    _delayedActivation = StartTask(ActivatingWithDelay(value, delay));
}

engine::Task TouchInputHandler::ActivatingWithDelay(bool value, float delay) {
    co_await engine::Wait(delay);
    _delayedActivation.Reset();  // finished: SetActive must not stop the task running it
    SetActive(value);
}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
    // With the switch off, the request is dropped and s_cursorLocked keeps its last value.
    if (!USE_CURSOR_MODE) return;
    s_cursorLocked = mode == CursorMode::NAV3D;
}

}  // namespace VelmoraTools::TouchInput

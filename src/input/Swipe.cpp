#include "input/Swipe.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "input/StickResponse.h"

namespace InputUtils {

void Swipe::OnCreate() {
    SceneSingleton::OnCreate();
    // Speeds are read frame by frame, so the frames should come evenly.
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void Swipe::OnEnable() {
    BaseTouchInput::OnEnable();
    // A return left running from before would go on writing the reset value.
    StopTask(_graviter);
    _input = engine::Vector2(0.0f);
    _isOn = false;
}

void Swipe::OnDisable() {
    BaseTouchInput::OnDisable();
    StopTask(_graviter);
}

void Swipe::OnDown(const FingerTouch& finger) {
    StopTask(_graviter);
    _input = engine::Vector2(0.0f);
    _isOn = true;
    _origin = finger.current;
    OnTapDown.Invoke();
    OnInputChanged.Invoke(_input);
    SingleActionOnDown.Invoke();
}

void Swipe::OnHeld(const FingerTouch& finger) {
    // A stopped clock measures no speed at all rather than an infinite one.
    const double frameTime = GetWorld().GetTime().DeltaTime();
    const engine::Vector2 velocity =
        frameTime > 0.0 ? finger.delta() / static_cast<float>(frameTime) : engine::Vector2(0.0f);
    _input = StickResponse::Shape(velocity, _size * SIZE_FACTOR, _responseCurve);
    OnInputChanged.Invoke(_input);
}

void Swipe::OnUp(const FingerTouch&) {
    _isOn = false;
    StopTask(_graviter);
    if (_useGravity)
        _graviter = StartTask(StickResponse::ReturningToZero(_input, _gravityTime, OnInputChanged));
    OnTapUp.Invoke();
    SingleActionOnUp.Invoke();
}

}  // namespace InputUtils

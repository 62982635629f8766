#pragma once
// A virtual stick centred where the finger went down: the drag from there, shaped by the
// response curve, gives a value of length 0..1. After release it returns to zero.
#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"
#include "input/BaseTouchInput.h"

namespace InputUtils {

class JoystickDisplay;

class Joystick : public freefall::SceneSingleton<Joystick, freefall::SceneSingletonForm::Plain,
                                                 VelmoraTools::TouchInput::BaseTouchInput> {
public:
    using FingerTouch = VelmoraTools::TouchInput::FingerTouch;
    using SwipeInfo = VelmoraTools::TouchInput::SwipeInfo;

    // Authored settings.
    float _size = 200.0f;  // pixels of drag for full deflection
    bool _useGravity = true;
    float _gravityTime = 0.25f;  // game seconds of the return to zero
    engine::AnimationCurve _responseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Event<> OnJoystickDown;
    engine::Event<> OnJoystickUp;
    engine::Event<engine::Vector2> OnInputChanged;
    engine::OneShotEvent<> SingleActionOnDown;
    engine::OneShotEvent<> SingleActionOnUp;

    const engine::Vector2& Input() const { return _input; }
    bool IsOn() const { return _isOn; }
    // Screen pixels of the touch-down.
    const engine::Vector2& Origin() const { return _origin; }
    // The display among this object's descendants (looked up on first use), or null.
    JoystickDisplay* Display();
    // The return-to-zero task.
    const engine::TaskHandle& Graviting() const { return _graviter; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDown(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnUp(const FingerTouch& finger) override;
    void OnTap(const FingerTouch&) override {}
    void OnSwipe(const SwipeInfo&) override {}

private:
    engine::Vector2 _input{0.0f};
    bool _isOn = false;
    engine::Vector2 _origin{0.0f};
    engine::TaskHandle _graviter;
    engine::Ref<JoystickDisplay> _joystickDisplay;
};

}  // namespace InputUtils

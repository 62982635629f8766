#pragma once
// What the joystick and the swipe share: a scene-singleton touch consumer with a 2D value
// of length 0..1 shaped by a response curve, on from touch-down to release, that returns
// to zero after release (announcing each step and the final zero).
#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"
#include "input/BaseTouchInput.h"
#include "input/StickResponse.h"

namespace InputUtils {

template <class Self>
class StickInput : public freefall::SceneSingleton<Self, freefall::SceneSingletonForm::Plain,
                                                   VelmoraTools::TouchInput::BaseTouchInput> {
public:
    using FingerTouch = VelmoraTools::TouchInput::FingerTouch;
    using SwipeInfo = VelmoraTools::TouchInput::SwipeInfo;

    // Authored settings.
    float _size = 200.0f;  // what gives full strength, in the derived class's measure
    bool _useGravity = true;
    float _gravityTime = 0.25f;  // game seconds of the return to zero
    engine::AnimationCurve _responseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Event<engine::Vector2> OnInputChanged;
    engine::OneShotEvent<> SingleActionOnDown;
    engine::OneShotEvent<> SingleActionOnUp;

    const engine::Vector2& Input() const { return _input; }
    bool IsOn() const { return _isOn; }
    // Screen pixels of the touch-down.
    const engine::Vector2& Origin() const { return _origin; }
    // The return-to-zero task.
    const engine::TaskHandle& Graviting() const { return _graviter; }

protected:
    void OnEnable() override {
        VelmoraTools::TouchInput::BaseTouchInput::OnEnable();
        // A return left running from before would go on writing the reset value.
        this->StopTask(_graviter);
        _input = engine::Vector2(0.0f);
        _isOn = false;
    }
    void OnDisable() override {
        VelmoraTools::TouchInput::BaseTouchInput::OnDisable();
        this->StopTask(_graviter);
    }
    void OnTap(const FingerTouch&) override {}
    void OnSwipe(const SwipeInfo&) override {}

    // Touch-down: a running return stops where it is, and that value is announced.
    void Press(const FingerTouch& finger, engine::Event<>& onDown) {
        this->StopTask(_graviter);
        _isOn = true;
        _origin = finger.current;
        onDown.Invoke();
        OnInputChanged.Invoke(_input);
        SingleActionOnDown.Invoke();
    }
    void Release(engine::Event<>& onUp) {
        _isOn = false;
        this->StopTask(_graviter);
        if (_useGravity) {
            _graviter = this->StartTask(StickResponse::ReturningToZero(_input, _gravityTime, OnInputChanged));
        }
        onUp.Invoke();
        SingleActionOnUp.Invoke();
    }
    // `v` shaped against `fullLength`, then announced.
    void Deflect(engine::Vector2 v, float fullLength) {
        _input = StickResponse::Shape(v, fullLength, _responseCurve);
        OnInputChanged.Invoke(_input);
    }

    engine::Vector2 _input{0.0f};

private:
    bool _isOn = false;
    engine::Vector2 _origin{0.0f};
    engine::TaskHandle _graviter;
};

}  // namespace InputUtils

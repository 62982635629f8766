#pragma once
// The finger's speed as a direction and a strength: the speed in pixels per second over
// `_size` x SIZE_FACTOR, shaped by the response curve, gives a value of length 0..1.
// After release it returns to zero.
#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"
#include "input/BaseTouchInput.h"

namespace InputUtils {

class Swipe : public freefall::SceneSingleton<Swipe, freefall::SceneSingletonForm::Plain,
                                              VelmoraTools::TouchInput::BaseTouchInput> {
public:
    using FingerTouch = VelmoraTools::TouchInput::FingerTouch;
    using SwipeInfo = VelmoraTools::TouchInput::SwipeInfo;

    static constexpr float SIZE_FACTOR = 100.0f;
    static constexpr int TARGET_FRAME_RATE = 60;

    // Authored settings.
    float _size = 200.0f;  // full strength at _size x SIZE_FACTOR pixels per second
    bool _useGravity = true;
    float _gravityTime = 0.25f;  // game seconds of the return to zero
    engine::AnimationCurve _responseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Event<> OnTapDown;
    engine::Event<> OnTapUp;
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
    void OnCreate() override;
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
};

}  // namespace InputUtils

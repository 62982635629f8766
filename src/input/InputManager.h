#pragma once
// Interprets the primary pointer once per frame (late in the frame) and publishes
// presses, releases, double taps, swipes, a joystick, a control value, the world
// point under the finger and the selection, as polled values and listener lists.
// Positions are screen fractions (origin bottom-left); its timers use real time.
// While an attached recorder plays, the polled values come from the recording.
#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"
#include "input/InputRecorder.h"
#include "input/Selectable.h"

namespace engine {
class Camera;
class Input;
}  // namespace engine

namespace InputUtils {

class InputManager : public freefall::SceneSingleton<InputManager, freefall::SceneSingletonForm::Guarded> {
public:
    static constexpr float RAY_DISTANCE = 50.0f;
    static constexpr float WORLD_RAY_DISTANCE = 500.0f;
    static constexpr float JOYSTICK_SIZE_FACTOR = 0.05f;
    static constexpr float CONTROL_SIZE_FACTOR = 0.05f;
    static constexpr const char* DOUBLE_TAP = "Double Tap";
    static constexpr const char* SWIPE_UP = "Swipe Up";
    static constexpr const char* SWIPE_RIGHT = "Swipe Right";
    static constexpr const char* SWIPE_DOWN = "Swipe Down";
    static constexpr const char* SWIPE_LEFT = "Swipe Left";

    // Authored settings.
    bool _persistant = true;
    bool IgnoreInput = false;
    bool _useWorld = false;
    bool _worldOnPhysicsStep = false;
    bool _worldOnDemandOnly = false;
    uint32_t _worldMask = 0;
    std::string _worldBlockTag;
    float _worldInertia = 0.0f;
    float _swipeSensitivity = 0.1f;
    engine::Ref<engine::Camera> _camera;
    uint32_t _selectableLayers = 0;
    bool _useTapUpToUnselect = true;
    float _maxDoubleTapTime = 0.35f;
    bool _useJoystick = false;
    float _joystickSize = 1.0f;
    float _joystickGravityTime = 0.25f;
    bool _useControl = false;
    float _controlSize = 1.0f;
    float _controlGravityTime = 0.25f;
    float _controlSmooth = 0.1f;
    engine::Ref<InputRecorder> _inputRecorder;
    bool _logs = true;

    // Polled values.
    bool TapDown() const;
    bool TapUp() const;
    bool Tap() const;
    bool DoubleTap() const;
    bool SwipeUp() const;
    bool SwipeDown() const;
    bool SwipeLeft() const;
    bool SwipeRight() const;
    bool AnySwipe() const;
    engine::Vector3 World() const;
    bool IsPointingAtWorld() const { return _isPointingAtWorld; }
    engine::Vector2 GetJoystick() const;
    engine::Vector2 GetControl() const;
    bool JoystickIsOn() const { return _joystickIsOn; }
    engine::Vector2 JoystickOrigin() const { return _joystickOrigin; }
    // The assigned camera, else the main camera (looked up once and kept).
    engine::Camera* Camera();
    // The pointer's position now, in screen fractions.
    engine::Vector2 TapPosition() const;
    Selectable* CurrentSelection() const { return _currentSelection.Get(); }

    // Casts the world ray now, whatever the world settings; returns IsPointingAtWorld.
    bool ForceWorldNow();
    void SetJoystickSize(float newSize) { _joystickSize = newSize; }
    void Unselect();
    void ResetValues();

#define INPUT_MANAGER_LIST(Name, ClearName, list)      \
    template <class... A>                              \
    auto AddActionOn##Name(A&&... callback) {          \
        return list.Add(std::forward<A>(callback)...); \
    }                                                  \
    template <class... A>                              \
    void RemoveActionOn##Name(A&&... callback) {       \
        list.Remove(std::forward<A>(callback)...);     \
    }                                                  \
    void ClearName() {                                 \
        list.Clear();                                  \
    }
    INPUT_MANAGER_LIST(Selection, ClearActionsOnSelection, _onSelection)
    INPUT_MANAGER_LIST(TapDown, ClearActionsOnTapDown, _onTapDown)
    INPUT_MANAGER_LIST(TapUp, ClearActionsOnTapUp, _onTapUp)
    INPUT_MANAGER_LIST(DoubleTap, ClearActionOnDoubleTap, _onDoubleTap)
    INPUT_MANAGER_LIST(SwipeUp, ClearActionsOnSwipeUp, _onSwipeUp)
    INPUT_MANAGER_LIST(SwipeRight, ClearActionsOnSwipeRight, _onSwipeRight)
    INPUT_MANAGER_LIST(SwipeDown, ClearActionsOnSwipeDown, _onSwipeDown)
    INPUT_MANAGER_LIST(SwipeLeft, ClearActionsOnSwipeLeft, _onSwipeLeft)
    INPUT_MANAGER_LIST(JoystickOn, ClearActionsOnJoystickOn, _onJoystickOn)
    INPUT_MANAGER_LIST(JoystickOff, ClearActionsOnJoystickOff, _onJoystickOff)
#undef INPUT_MANAGER_LIST

    // Call the matching list only: no flag, no state, no log.
    void SimulateTapDownEvent() {
        _onTapDown.Invoke();
    }
    void SimulateTapUpEvent() {
        _onTapUp.Invoke();
    }
    void SimulateDoubleTapEvent() {
        _onDoubleTap.Invoke();
    }
    void SimulateSwipeUpEvent() {
        _onSwipeUp.Invoke();
    }
    void SimulateSwipeRightEvent() {
        _onSwipeRight.Invoke();
    }
    void SimulateSwipeDownEvent() {
        _onSwipeDown.Invoke();
    }
    void SimulateSwipeLeftEvent() {
        _onSwipeLeft.Invoke();
    }

protected:
    bool SurvivesSceneChange() const override {
        return _persistant;
    }
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    const engine::Input& PlatformInput() const;
    // The attached recorder while it plays, else null.
    InputRecorder* PlayingRecorder() const;
    bool LiveTapDown() const;
    bool LiveTapUp() const;
    bool LiveTap() const;
    engine::Vector2 PointerPixels() const;
    double Now() const;

    void SwipeCheck();
    void JoystickUpdate();
    void ControlUpdate();
    void WorldUpdate();
    void CastWorldRay();
    void SelectionCheck();
    engine::Task ReturningToZero(bool joystick);

    engine::Vector2 _swipeStartPosition{0.0f};
    engine::Vector2 _swipeStartPixels{0.0f};  // the same point in pixels, for the thresholds
    bool _doubleTap = false;
    bool _swipeUp = false;
    bool _swipeDown = false;
    bool _swipeLeft = false;
    bool _swipeRight = false;
    // Far in the past, so the first press after start-up is never a double tap.
    double _lastTapDownTime = -1.0e9;
    engine::Vector3 _world{0.0f};
    bool _isPointingAtWorld = false;
    bool _joystickIsOn = false;
    engine::Vector2 _joystickOrigin{0.0f};
    engine::Vector2 _joystickValue{0.0f};
    engine::Vector2 _lastControlPosition{0.0f};
    engine::Vector2 _controlValue{0.0f};
    engine::TaskHandle _joystickGraviter;
    engine::TaskHandle _controlGraviter;
    engine::Ref<Selectable> _currentSelection;
    bool _warnedNoCamera = false;

    engine::Event<> _onSelection;
    engine::Event<> _onTapDown;
    engine::Event<> _onTapUp;
    engine::Event<> _onDoubleTap;
    engine::Event<> _onSwipeUp;
    engine::Event<> _onSwipeRight;
    engine::Event<> _onSwipeDown;
    engine::Event<> _onSwipeLeft;
    engine::Event<> _onJoystickOn;
    engine::Event<> _onJoystickOff;
};

}  // namespace InputUtils

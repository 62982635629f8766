/*
 * Turns the first touch, or the mouse when nothing touches the screen, into presses, swipes, stick
 * values, a world point and a selection. OnLateFrame drives it: it clears the one-frame flags,
 * then handles one of press, hold or release. A press stores the start positions that the hold
 * steps measure against, and a release starts tasks that bring the stick values back to zero.
 * Getters such as Tap and DoubleTap give way to IgnoreInput first, then to a playing recorder, and
 * only then use live state.
 */
#include "input/InputManager.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/InputRecorder.h"
#include "input/Selectable.h"

namespace InputUtils {

using engine::Vector2;
using engine::Vector3;

namespace {

// A canceled touch counts as a release, so a press the system interrupts still ends.
bool IsFinished(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

// The sensitivity's own float rounding, in pixels, is far below this.
constexpr double PIXEL_TOLERANCE = 1e-3;

float Width() {
    return static_cast<float>(engine::Screen::Width());
}
float Height() {
    return static_cast<float>(engine::Screen::Height());
}

// Unit length, or zero when vanishingly small.
Vector2 Direction(Vector2 v) {
    // The cutoff keeps a zero-length vector from being divided by zero, which would put NaN into
    // the stick values.
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector2(0.0f);
}

}  // namespace

void InputManager::OnCreate() {
    SceneSingleton::OnCreate();
}

const engine::Input& InputManager::PlatformInput() const {
    return engine::InputSystem::Of(GetWorld()).GetInput();
}

InputRecorder* InputManager::PlayingRecorder() const {
    InputRecorder* recorder = _inputRecorder.Get();
    return recorder != nullptr && recorder->IsPlaying() ? recorder : nullptr;
}

bool InputManager::LiveTapDown() const {
    const engine::Input& input = PlatformInput();
    // Touches win over the mouse, and only the touch at index 0 is read.
    if (input.TouchCount() > 0) return input.GetTouch(0).phase == engine::TouchPhase::Began;
    return input.GetMouseButtonDown(0);
}

bool InputManager::LiveTapUp() const {
    const engine::Input& input = PlatformInput();
    if (input.TouchCount() > 0) return IsFinished(input.GetTouch(0).phase);
    return input.GetMouseButtonUp(0);
}

bool InputManager::LiveTap() const {
    const engine::Input& input = PlatformInput();
    // Also true in the frame of the press, since Began is not a finished phase; OnLateFrame
    // therefore tests TapDown first.
    if (input.TouchCount() > 0) return !IsFinished(input.GetTouch(0).phase);
    return input.GetMouseButton(0);
}

Vector2 InputManager::PointerPixels() const {
    return PlatformInput().PrimaryPointerPosition();
}

double InputManager::Now() const {
    return GetWorld().GetTime().RealTime();
}

bool InputManager::TapDown() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetTapDown();
    return LiveTapDown();
}

bool InputManager::TapUp() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetTapUp();
    return LiveTapUp();
}

bool InputManager::Tap() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetTap();
    return LiveTap();
}

bool InputManager::DoubleTap() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetDoubleTap();
    return _doubleTap;
}

bool InputManager::SwipeUp() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetSwipeUp();
    return _swipeUp;
}

bool InputManager::SwipeDown() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetSwipeDown();
    return _swipeDown;
}

bool InputManager::SwipeLeft() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetSwipeLeft();
    return _swipeLeft;
}

bool InputManager::SwipeRight() const {
    if (IgnoreInput) return false;
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetSwipeRight();
    return _swipeRight;
}

bool InputManager::AnySwipe() const {
    if (IgnoreInput) return false;
    return _swipeUp || _swipeDown || _swipeLeft || _swipeRight;
}

Vector3 InputManager::World() const {
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetWorld();
    return _world;
}

Vector2 InputManager::GetJoystick() const {
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetJoystick();
    return _joystickValue;
}

Vector2 InputManager::GetControl() const {
    if (InputRecorder* recorder = PlayingRecorder()) return recorder->GetControl();
    return _controlValue;
}

engine::Camera* InputManager::Camera() {
    if (!_camera) _camera = engine::Camera::Main();
    return _camera.Get();
}

Vector2 InputManager::TapPosition() const {
    const Vector2 pixels = PointerPixels();
    return {pixels.x / Width(), pixels.y / Height()};
}

void InputManager::Unselect() {
    if (Selectable* selection = _currentSelection.Get()) selection->Unselect();
    _currentSelection.Reset();
}

void InputManager::ResetValues() {
    _doubleTap = _swipeUp = _swipeDown = _swipeLeft = _swipeRight = false;
}

void InputManager::OnLateFrame() {
    // Flags raised below last until the next late frame, which gives other code one frame's span
    // to poll them.
    ResetValues();
    if (TapDown()) {
        const double now = Now();
        // Presses at 10.0 s and 10.3 s are 0.3 apart, under the default 0.35, and make a double
        // tap. The time is stored after every press, so a third press at 10.5 counts as another
        // one.
        if (!IgnoreInput && now - _lastTapDownTime < static_cast<double>(_maxDoubleTapTime)) {
            _onDoubleTap.Invoke();
            _doubleTap = true;
            if (_logs) engine::Log::Info(DOUBLE_TAP);
        }
        _lastTapDownTime = now;
        _swipeStartPosition = TapPosition();
        _swipeStartPixels = PointerPixels();
        if (_useJoystick) {
            // A glide to zero still running from the last release would overwrite the new stick
            // value.
            StopTask(_joystickGraviter);
            _joystickOrigin = TapPosition();
            _joystickIsOn = true;
            _onJoystickOn.Invoke();
        }
        if (_useControl) {
            _lastControlPosition = TapPosition();
            StopTask(_controlGraviter);
        }
        // TapDown is false when input is already ignored, so this catches a listener above that
        // switched IgnoreInput on.
        if (IgnoreInput) return;
        SelectionCheck();
        _onTapDown.Invoke();
    } else if (Tap()) {
        if (IgnoreInput) return;
        SwipeCheck();
        if (_useJoystick) JoystickUpdate();
        if (_useControl) ControlUpdate();
        if (_useWorld && !_worldOnPhysicsStep) WorldUpdate();
    } else if (TapUp() && !IgnoreInput) {
        _onTapUp.Invoke();
        // Runs after the release listeners, so they can still read CurrentSelection.
        if (_useTapUpToUnselect && _currentSelection) Unselect();
        if (_useJoystick) {
            _joystickIsOn = false;
            _onJoystickOff.Invoke();
            StopTask(_joystickGraviter);
            _joystickGraviter = StartTask(ReturningToZero(true));
        }
        if (_useControl) {
            StopTask(_controlGraviter);
            _controlGraviter = StartTask(ReturningToZero(false));
        }
        // Makes the next press jump to its first hit instead of easing over from the old point.
        if (_useWorld) _isPointingAtWorld = false;
    }
}

void InputManager::OnPhysicsStep() {
    if (!IgnoreInput && Tap() && _useWorld && _worldOnPhysicsStep) WorldUpdate();
}

void InputManager::SwipeCheck() {
    // Thresholds are compared in pixels: differences of screen fractions round, so a drag
    // of exactly the threshold would pass or fail depending on where it started.
    const Vector2 pixels = PointerPixels();
    const double moveX = static_cast<double>(pixels.x) - _swipeStartPixels.x;
    const double moveY = static_cast<double>(pixels.y) - _swipeStartPixels.y;
    const double dx = std::fabs(moveX);
    const double dy = std::fabs(moveY);
    // Both thresholds are _swipeSensitivity of the screen height, in pixels.
    const double threshold = static_cast<double>(_swipeSensitivity) * Height() - PIXEL_TOLERANCE;
    // With sensitivity 0.1 on a 1000 pixel high screen the threshold is 99.999, so a drag of
    // exactly 100 pixels passes. Width plays no part, so both axes need the same distance.
    const bool horizontal = dx >= threshold;
    const bool vertical = dy >= threshold;
    bool goesHorizontal = false;
    bool goesVertical = false;
    if (horizontal && vertical) {
        // Longer in screen fractions (dx / width against dy / height), cross-multiplied
        // so that equal fractions compare equal and go vertical.
        goesHorizontal = dx * Height() > dy * Width();
        // On a 500 by 1000 screen a drag of 120 across and 150 up passes both tests; 120 * 1000
        // exceeds 150 * 500, so it goes horizontal although it is longer vertically in pixels.
        goesVertical = !goesHorizontal;
    } else {
        goesHorizontal = horizontal;
        goesVertical = vertical;
    }
    if (goesHorizontal) {
        if (moveX < 0.0) {
            _swipeLeft = true;
            _onSwipeLeft.Invoke();
        } else {
            _swipeRight = true;
            _onSwipeRight.Invoke();
        }
    } else if (goesVertical) {
        if (moveY < 0.0) {
            _swipeDown = true;
            _onSwipeDown.Invoke();
        } else {
            _swipeUp = true;
            _onSwipeUp.Invoke();
        }
    }
    // Moving the origin here makes a finger that stays down cover the full threshold again before
    // its next swipe. Without this the same drag would fire every frame.
    if (goesHorizontal || goesVertical) {
        _swipeStartPosition = TapPosition();
        _swipeStartPixels = pixels;
    }

    if (!_logs) return;
    if (SwipeRight()) {
        engine::Log::Info(SWIPE_RIGHT);
    } else if (SwipeLeft()) {
        engine::Log::Info(SWIPE_LEFT);
    } else if (SwipeUp()) {
        engine::Log::Info(SWIPE_UP);
    } else if (SwipeDown()) {
        engine::Log::Info(SWIPE_DOWN);
    }
}

// Scaling x by width over height puts both axes in units of screen height. On a 2000 by 1000
// screen with size 1, s is 0.05; a drag of 0.1 across and 0.15 up gives (4, 3), which becomes
// (0.8, 0.6). The result has length one or zero, so the drag distance is not kept.
void InputManager::JoystickUpdate() {
    const Vector2 p = TapPosition();
    const float s = _joystickSize * JOYSTICK_SIZE_FACTOR;
    const Vector2 offset((p.x - _joystickOrigin.x) * Width() / Height() / s, (p.y - _joystickOrigin.y) / s);
    _joystickValue = Direction(offset);
}

// Measures movement since the previous call, not since the press, and eases the value towards its
// direction. The default smoothing 0.1 gives t = 0.9: steady movement to the right takes x from 0
// to 0.9, then 0.99, and a finger that then rests brings it to 0.099. A smoothing of 1 or more
// freezes the value.
void InputManager::ControlUpdate() {
    const Vector2 p = TapPosition();
    const float s = _controlSize * CONTROL_SIZE_FACTOR;
    const Vector2 delta((p.x - _lastControlPosition.x) * Width() / Height() / s,
                        (p.y - _lastControlPosition.y) / s);
    const float t = engine::Clamp01(1.0f - engine::Clamp01(_controlSmooth));
    _lastControlPosition = p;
    _controlValue += (Direction(delta) - _controlValue) * t;
}

// Fades the chosen value linearly to zero. With a gravity time of 0.25 s, 0.6 of the start value
// is left after 0.1 s. Each step scales the stored start value, so the frame rate does not change
// the curve; a time of zero or less clears the value at once. The task writes through a reference
// into this object, so it must not outlive the manager.
engine::Task InputManager::ReturningToZero(bool joystick) {
    Vector2& value = joystick ? _joystickValue : _controlValue;
    const double gravityTime = joystick ? _joystickGravityTime : _controlGravityTime;
    const Vector2 startValue = value;
    const double startTime = Now();
    while (true) {
        const double now = Now();
        if (gravityTime > 0.0 && now < startTime + gravityTime) {
            value =
                startValue * (1.0f - engine::Clamp01(static_cast<float>((now - startTime) / gravityTime)));
            co_await engine::NextFrame();
        } else {
            value = Vector2(0.0f);
            co_return;
        }
    }
}

void InputManager::WorldUpdate() {
    // Only the automatic casts stop here; ForceWorldNow goes straight to CastWorldRay.
    if (_worldOnDemandOnly) return;
    CastWorldRay();
}

bool InputManager::ForceWorldNow() {
    CastWorldRay();
    return _isPointingAtWorld;
}

// A cast that finds nothing usable clears only the pointing flag and leaves _world at the last
// good point, so read it together with IsPointingAtWorld.
void InputManager::CastWorldRay() {
    engine::Camera* camera = Camera();
    if (camera == nullptr) {
        if (!_warnedNoCamera)
            engine::Log::Warning("[InputManager] No camera for the world ray; no world point");
        _warnedNoCamera = true;
        _isPointingAtWorld = false;
        return;
    }
    const Vector2 pixels = PointerPixels();
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(pixels, 0.0f));
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(GetWorld(), ray.origin, ray.direction, WORLD_RAY_DISTANCE,
                                                hit, _worldMask, engine::QueryTriggerInteraction::Collide);
    // An empty block tag turns the tag test off. A hit on a tagged collider counts as a miss,
    // without looking for anything behind it.
    if (!found || hit.collider == nullptr ||
        (!_worldBlockTag.empty() && hit.collider->Owner().CompareTag(_worldBlockTag))) {
        _isPointingAtWorld = false;
        return;
    }
    // The first hit after a miss is taken as it is. Later hits are eased by that share of the
    // remaining distance per cast: at 0.25, going from 0 towards 8 gives 2, then 3.5. A small
    // positive inertia is therefore slow, while zero is immediate.
    if (!_isPointingAtWorld || _worldInertia <= 0.0f) {
        _world = hit.point;
    } else {
        _world += (hit.point - _world) * engine::Clamp01(_worldInertia);
    }
    _isPointingAtWorld = true;
}

// A press that meets no Selectable leaves the current selection as it was, and pressing the
// selected object again unselects and reselects it.
void InputManager::SelectionCheck() {
    engine::Camera* camera = Camera();
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(Vector3(PointerPixels(), 0.0f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(GetWorld(), ray.origin, ray.direction, RAY_DISTANCE, hit, _selectableLayers,
                                  engine::QueryTriggerInteraction::UseGlobal) ||
        hit.collider == nullptr) {
        return;
    }
    Selectable* selectable = hit.collider->Owner().GetComponent<Selectable>();
    if (selectable == nullptr) return;
    if (Selectable* previous = _currentSelection.Get()) previous->Unselect();
    _currentSelection = selectable;
    selectable->Select();
    _onSelection.Invoke();
}

}  // namespace InputUtils

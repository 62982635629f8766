/*
 * Follows each finger from press to release and raises events for what it did. UpdateTouch first
 * settles how many fingers count, then ages the running swipe, and then either hands the frame to
 * the two-finger path or walks the touches one by one. Per-finger records and last positions sit
 * in slots indexed by finger id, while the swipe and its timer are shared by all fingers.
 * TouchDown, TouchHeld and TouchReleased raise the events from those records.
 */
#include "input/TouchManager.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "foundation/TimeTolerance.h"
#include "input/PinchDetector.h"
#include "input/PointerOverInterface.h"

namespace VelmoraTools::TouchInput {

using engine::Vector2;

TouchManager::TouchManager(const TouchManagerSettings& assetSettings) : settings(assetSettings) {
    SetRectZone(settings.touchRectArea);
    // The slot count limits finger ids as well as the number of touches: with a maximum of 1 only
    // finger id 0 is followed. A negative maximum counts as 0, which follows none.
    const size_t slots = static_cast<size_t>(std::max(0, settings.MaxSimultaneousTouch));
    previousPos.assign(slots, Vector2(0.0f));
    currentFinger.assign(slots, std::nullopt);
}

void TouchManager::UpdateTouch() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    UpdateTouch(engine::InputSystem::Of(*world).GetInput(), world->GetTime().DeltaTime());
}

void TouchManager::SetRectZone(const Rect& zone) {
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    // On a 1920 by 1080 screen the zone {0.5, 0, 0.5, 1} becomes x 960, width 960 and height 1080.
    // The pixels are not recomputed when the screen size changes; that takes another call.
    _inputRect = Rect{zone.x * width, zone.y * height, zone.width * width, zone.height * height};
}

bool TouchManager::IsTouchInRectZone(Vector2 position) const {
    if (!settings.useRectZone) return true;
    const bool inside = position.x >= _inputRect.x && position.x < _inputRect.x + _inputRect.width &&
                        position.y >= _inputRect.y && position.y < _inputRect.y + _inputRect.height;
    // The left and bottom edges belong to the zone, the right and top ones do not. Comparing with
    // the inverse flag flips the answer, so an inverted zone accepts just the touches outside the
    // rectangle.
    return inside != settings.touchZoneInverse;
}

void TouchManager::ActivateMoveTypes() {
    settings.useMoveType = true;
    SetSensitivity(settings.moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() {
    settings.useMoveType = false;
}

void TouchManager::SetSensitivity(float sensitivity) {
    // Higher sensitivity lowers the speed needed: 0.75 on a 1920 by 1080 screen gives 480 and 270
    // pixels per second, and 1 gives zero, so that any movement passes.
    const float factor = 1.0f - engine::Clamp01(sensitivity);
    _moveTypeTresholds = Vector2(factor * static_cast<float>(engine::Screen::Width()),
                                 factor * static_cast<float>(engine::Screen::Height()));
}

bool TouchManager::IsPointerOverUI() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return false;
    const engine::Input& input = engine::InputSystem::Of(*world).GetInput();
    if (IsPointerOverInterface(*world, input.MousePosition())) return true;
    return input.TouchCount() > 0 && IsPointerOverInterface(*world, input.GetTouch(0).position);
}

const FingerTouch* TouchManager::CurrentFinger(int fingerId) const {
    if (!HasSlot(fingerId) || !currentFinger[static_cast<size_t>(fingerId)]) return nullptr;
    return &*currentFinger[static_cast<size_t>(fingerId)];
}

void TouchManager::UpdateTouch(const engine::Input& input, double frameTime) {
    const size_t touchCount = input.TouchCount();
    // DOUBLE is held once reached, so lifting one of two fingers does not turn the other into a
    // single touch in the same frame. It falls back to NONE in ProcessDoubleTouch or on an Ended
    // touch below, and the next frame counts afresh.
    if (_currentTouchState != TouchState::DOUBLE) {
        _currentTouchState = touchCount >= 2   ? TouchState::DOUBLE
                             : touchCount == 1 ? TouchState::SINGLE
                                               : TouchState::NONE;
    }

    // A timer that ran out on a frame boundary reads zero there, give or take rounding.
    if (swipe.started && swipeTimer <= VelmoraTools::FloatTimeTolerance(settings.swipeMaxDuration)) {
        swipe.Cancel();
    } else {
        // The check comes before the countdown, and TouchDown refills the timer later in this same
        // call, so the frame of the press is not charged to the swipe.
        swipeTimer -= frameTime;
    }

    // Without the override, only a SINGLE state reaches the per-finger events. With it, every
    // state does, and the pinch and turn path is not run.
    if (_currentTouchState != TouchState::SINGLE && !settings.overrideDoubleTouchMode) {
        if (_currentTouchState == TouchState::DOUBLE) ProcessDoubleTouch(input);
        return;
    }

    engine::World* world = engine::World::Current();
    const size_t count =
        std::min(static_cast<size_t>(std::max(0, settings.MaxSimultaneousTouch)), touchCount);
    for (size_t i = 0; i < count; ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        // A finger id without a slot is not followed.
        if (!HasSlot(touch.fingerId)) continue;
        const auto slot = static_cast<size_t>(touch.fingerId);
        switch (touch.phase) {
            case engine::TouchPhase::Began: {
                if (!IsTouchInRectZone(touch.position)) return;
                FingerTouch finger;
                finger.id = touch.fingerId;
                finger.current = finger.start = finger.previous = touch.position;
                finger.holdDuration = 0.0;
                finger.isOverUI = world != nullptr && IsPointerOverInterface(*world, touch.position);
                // Stored before the events go out, so a listener that asks CurrentFinger for this
                // id already gets the new record.
                currentFinger[slot] = finger;
                TouchDown(*currentFinger[slot]);
                break;
            }
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary: {
                if (!IsTouchInRectZone(touch.position)) return;
                // A finger that went down outside the zone has no record to update.
                if (!currentFinger[slot]) break;
                FingerTouch& finger = *currentFinger[slot];
                finger.current = touch.position;
                // The position stored at the bottom of this loop on an earlier frame. Updating
                // previousPos before this line would make every movement zero.
                finger.previous = previousPos[slot];
                finger.isOverUI = world != nullptr && IsPointerOverInterface(*world, touch.position);
                finger.holdDuration += frameTime;
                TouchHeld(finger, static_cast<float>(frameTime));
                break;
            }
            case engine::TouchPhase::Ended:
                if (currentFinger[slot]) {
                    // A copy holding the finger as last tracked, since the slot is emptied right
                    // after. No zone check is made here, so a followed finger that lifts outside
                    // the zone still gets its release events.
                    const FingerTouch released = *currentFinger[slot];
                    TouchReleased(released);
                }
                _currentTouchState = TouchState::NONE;
                currentFinger[slot].reset();
                break;
            case engine::TouchPhase::Canceled:
                break;
        }
        // Must stay after the switch, because the held case reads the old value as the finger's
        // previous position.
        previousPos[slot] = touch.position;
    }
}

void TouchManager::ProcessDoubleTouch(const engine::Input& input) {
    if (settings.useTwoFingerTouch) {
        PinchDetector::Calculate(input);
        if (PinchDetector::pinchDistanceDelta != 0.0f) OnPinchHeld.Invoke(PinchDetector::pinchDistanceDelta);
        if (PinchDetector::turnAngleDelta != 0.0f) OnTurnHeld.Invoke(PinchDetector::turnAngleDelta);
    }
    // Runs even when two-finger events are turned off; otherwise the held DOUBLE state would block
    // single touches for good.
    if (input.TouchCount() <= 1) _currentTouchState = TouchState::NONE;
}

// The press events go out before the swipe restarts, so a listener reading Swipe at that moment
// sees the preceding one. There is one swipe record, so a second finger going down takes it over
// from the first.
void TouchManager::TouchDown(const FingerTouch& finger) {
    OnTouchDown.Invoke(finger);
    OnNextDown.Invoke(finger);
    oneMoveTypePerTouch = true;
    swipe.Start(finger.id, finger.current);
    swipeTimer = settings.swipeMaxDuration;
}

void TouchManager::TouchHeld(const FingerTouch& finger, float frameTime) {
    OnTouchHeld.Invoke(finger);
    // The flag is set on a press and cleared after the first detected direction, so a long zigzag
    // reports one move and the finger must go down again for another.
    if (!settings.useMoveType || !oneMoveTypePerTouch) return;
    const TouchMoveType type = DetectMoveType(finger.delta(), frameTime);
    if (type == TouchMoveType::None) return;
    OnMove.Invoke(type);
    _lastMoveType = type;
    oneMoveTypePerTouch = false;
}

TouchMoveType TouchManager::DetectMoveType(Vector2 delta, float frameTime) const {
    // A frozen clock gives no speed at all rather than an infinite one.
    if (frameTime <= 0.0f) return TouchMoveType::None;
    // Thresholds are speeds, so the result does not depend on frame rate: 30 pixels in 0.02
    // seconds is 1500 per second, which passes a threshold of 960. The horizontal axis is tested
    // first, so a diagonal fast enough on both axes reports Left or Right.
    const float vx = delta.x / frameTime;
    if (std::fabs(vx) > _moveTypeTresholds.x) return vx < 0.0f ? TouchMoveType::Left : TouchMoveType::Right;
    const float vy = delta.y / frameTime;
    if (std::fabs(vy) > _moveTypeTresholds.y) return vy < 0.0f ? TouchMoveType::Down : TouchMoveType::Up;
    return TouchMoveType::None;
}

void TouchManager::TouchReleased(const FingerTouch& finger) {
    // Without the restriction every release counts as a no-drag release.
    const Vector2 diff = finger.diff();
    // Passing the limit on either axis is enough. With a threshold of 0.1 on a 1920 by 1080
    // screen, that is more than 192 pixels sideways or 108 up or down.
    const bool dragged =
        std::fabs(diff.x) > settings.dragTreshold * static_cast<float>(engine::Screen::Width()) ||
        std::fabs(diff.y) > settings.dragTreshold * static_cast<float>(engine::Screen::Height());
    if (settings.useDragRestriction && dragged) {
        OnTouchUpAfterDrag.Invoke(finger);
    } else {
        OnTouchUpNoDrag.Invoke(finger);
    }
    // A tap depends on hold time alone, so a quick flick can raise OnTap as well as a swipe.
    // OnNextTap below fires on every release, however long the hold.
    if (VelmoraTools::WithinTime(finger.holdDuration, settings.TapTreshold)) OnTap.Invoke(finger);
    OnTouchUp.Invoke(finger);
    OnNextTap.Invoke(finger);

    swipe.End(finger.current);
    // A swipe that outlived its timer still carries the cancelled flag here and stays silent. With
    // a minimum length of 500, a release 600 pixels to the right is reported as RIGHT, and one of
    // 400 is not.
    if (!swipe.cancelled && swipe.length >= settings.swipeMinLength) {
        onSwipe.Invoke(swipe);
        onNextSwipe.Invoke(swipe);
    }
}

}  // namespace VelmoraTools::TouchInput

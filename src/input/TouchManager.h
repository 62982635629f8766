#pragma once
// Turns the frame's raw touches into per-finger events: down, held, up (after a
// drag or not), tap, swipe, one move direction per touch and, for two fingers,
// pinch and turn. Positions are pixels (origin bottom-left); times are game seconds.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/input/Input.h"
#include "input/FingerTouch.h"
#include "input/SwipeInfo.h"
#include "input/TouchManagerSettings.h"

namespace VelmoraTools::TouchInput {

enum class TouchState : int32_t { NONE = 0, SINGLE = 1, DOUBLE = 2 };
enum class TouchMoveType : int32_t { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

class TouchManager {
public:
    using Rect = TouchManagerSettings::Rect;

    explicit TouchManager(const TouchManagerSettings& settings);

    // Once per frame, on the current world's input and frame time.
    void UpdateTouch();
    void UpdateTouch(const engine::Input& input, double frameTime);

    // Stores `zone` (screen fractions) as the pixel rectangle InputRect.
    void SetRectZone(const Rect& zone);
    bool IsTouchInRectZone(engine::Vector2 position) const;
    void ActivateMoveTypes();
    void DeactivateMoveTypes();
    // Thresholds of (1 - s) screen widths and heights per second.
    void SetSensitivity(float sensitivity);

    // The default pointer, else touch 0, is over an interface element.
    static bool IsPointerOverUI();

    const TouchManagerSettings& Settings() const { return settings; }
    const Rect& InputRect() const { return _inputRect; }
    TouchState CurrentTouchState() const { return _currentTouchState; }
    TouchMoveType LastMoveType() const { return _lastMoveType; }
    engine::Vector2 MoveTypeTresholds() const { return _moveTypeTresholds; }
    const SwipeInfo& Swipe() const { return swipe; }
    double SwipeTimer() const { return swipeTimer; }
    // The finger followed in that slot, or null.
    const FingerTouch* CurrentFinger(int fingerId) const;

    engine::Event<TouchMoveType> OnMove;
    engine::Event<const FingerTouch&> OnTouchDown;
    engine::OneShotEvent<const FingerTouch&> OnNextDown;
    engine::Event<const FingerTouch&> OnTouchHeld;
    engine::Event<const FingerTouch&> OnTouchUp;
    engine::Event<const FingerTouch&> OnTouchUpNoDrag;
    engine::Event<const FingerTouch&> OnTouchUpAfterDrag;
    engine::Event<const FingerTouch&> OnTap;
    engine::OneShotEvent<const FingerTouch&> OnNextTap;
    engine::Event<const SwipeInfo&> onSwipe;
    engine::OneShotEvent<const SwipeInfo&> onNextSwipe;
    engine::Event<float> OnPinchHeld;
    engine::Event<float> OnTurnHeld;

private:
    bool HasSlot(int fingerId) const {
        return fingerId >= 0 && fingerId < static_cast<int>(previousPos.size());
    }
    void ProcessDoubleTouch(const engine::Input& input);
    void TouchDown(const FingerTouch& finger);
    void TouchHeld(const FingerTouch& finger, float frameTime);
    void TouchReleased(const FingerTouch& finger);
    TouchMoveType DetectMoveType(engine::Vector2 delta, float frameTime) const;

    TouchManagerSettings settings;
    Rect _inputRect{};
    TouchState _currentTouchState = TouchState::NONE;
    TouchMoveType _lastMoveType = TouchMoveType::None;
    engine::Vector2 _moveTypeTresholds{0.0f};
    bool oneMoveTypePerTouch = false;
    std::vector<engine::Vector2> previousPos;
    std::vector<std::optional<FingerTouch>> currentFinger;
    SwipeInfo swipe;
    double swipeTimer = 0.0;  // in the clock's own type, so counting down does not drift
};

}  // namespace VelmoraTools::TouchInput

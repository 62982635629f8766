/*
 * Each Tick clears the frame's results, reads one pointer, passes a press or release to Down or
 * Up, then works out the movement and runs the swipe timer. Down opens the swipe record and Up
 * closes it and decides whether it counts. The state is static and shared by all callers, so a
 * second Tick in the same frame would wipe the first one's flags and charge the timer twice.
 */
#include "input/MobileInputs.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "foundation/TimeTolerance.h"

namespace VelmoraTools::MobileInputs {

using engine::Vector2;

void MobileInputs::Tick() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    Tick(engine::InputSystem::Of(*world).GetInput(), world->GetTime().DeltaTime());
}

void MobileInputs::Tick(const engine::Input& input, double frameTime) {
    // The flags describe a single Tick, so a press or release is seen for one frame only.
    down = hold = up = false;
    position = direction = movement = Vector2(0.0f);

    if (input.TouchCount() > 0) {
        const engine::Touch& touch = input.GetTouch(0);
        s_pointer = touch.position;
        if (touch.phase == engine::TouchPhase::Began) {
            Down(touch.position);
        } else if (touch.phase == engine::TouchPhase::Ended) {
            Up(touch.position);
        } else {
            hold = true;
            position = touch.position;
        }
    } else {
        s_pointer = input.MousePosition();
        if (input.GetMouseButtonDown(0)) {
            Down(s_pointer);
        } else if (input.GetMouseButtonUp(0)) {
            Up(s_pointer);
        } else if (input.GetMouseButton(0)) {
            hold = true;
            position = s_pointer;
        }
    }

    movement = GetMovement(position);
    const float length = glm::length(movement);
    // Caps the length at 1: a move of (3, 4) becomes (0.6, 0.8), and one shorter than a pixel
    // keeps its size.
    if (length > 1.0f) movement /= length;
    // Tiny movements leave the direction at zero, which also avoids dividing by zero.
    if (length > engine::EPSILON) direction = movement / glm::length(movement);

    // This runs after Up, so a release on the frame where time runs out can still count. The press
    // frame is charged too: with a limit of 1 and frames of 0.25, the swipe is cancelled on the
    // third Tick after the press.
    if (swipe.started) {
        swipeTimer -= frameTime;
        if (swipeTimer <= VelmoraTools::FloatTimeTolerance(swipeMaxDuration)) {
            swipe.Cancel();
            if (log) engine::Log::Info("Swipe took too long, cancelled.");
        }
    }
}

Vector2 MobileInputs::GetMovement(Vector2 pointerPosition) {
    const Vector2 moved = pointerPosition - pFingerPosition;
    // Stores the frame's pointer, not the argument, so calling this again with the same pointer in
    // one frame gives zero.
    pFingerPosition = s_pointer;
    return moved;
}

void MobileInputs::Down(Vector2 pointerPosition) {
    downPosition = pointerPosition;
    down = true;
    up = false;
    // The record and timer are set before the listeners run, so a tap listener reads the new
    // swipe.
    swipe.Start(0, pointerPosition);
    swipeTimer = swipeMaxDuration;
    onTap.Invoke(pointerPosition);
    onNextTap.Invoke(pointerPosition);
    if (log) engine::Log::Info("Tap detected! Position ({0}, {1})", pointerPosition.x, pointerPosition.y);
}

void MobileInputs::Up(Vector2 pointerPosition) {
    down = false;
    up = true;
    // Closed before the test below, which reads the record's cancelled flag and length.
    swipe.End(pointerPosition);
    if (!swipe.cancelled && swipe.length >= swipeMinLength) {
        onSwipe.Invoke(swipe);
        onNextSwipe.Invoke(swipe);
        if (log)
            engine::Log::Info("Swipe detected! Direction {0}",
                              TouchInput::SwipeInfo::ToString(swipe.direction));
    }
    // Release listeners run for short and cancelled swipes too, and after the swipe listeners.
    onUp.Invoke(pointerPosition);
    onNextUp.Invoke(pointerPosition);
}

void MobileInputs::Reset() {
    log = false;
    // These defaults repeat the initial values in the class, so change both together.
    swipeMaxDuration = 1.0f;
    swipeMinLength = 500.0f;
    swipe = SwipeRecord{};
    onSwipe.Clear();
    onNextSwipe.Clear();
    onTap.Clear();
    onNextTap.Clear();
    onUp.Clear();
    onNextUp.Clear();
    position = direction = movement = downPosition = pFingerPosition = s_pointer = Vector2(0.0f);
    down = hold = up = false;
    swipeTimer = 0.0;
}

}  // namespace VelmoraTools::MobileInputs

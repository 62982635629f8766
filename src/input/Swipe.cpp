#include "input/Swipe.h"

#include "engine/Application.h"
#include "engine/World.h"

namespace InputUtils {

void Swipe::OnCreate() {
    StickInput::OnCreate();
    // Speeds are read frame by frame, so the frames should come evenly.
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void Swipe::OnDown(const FingerTouch& finger) {
    _input = engine::Vector2(0.0f);
    Press(finger, OnTapDown);
}

void Swipe::OnHeld(const FingerTouch& finger) {
    // A stopped clock measures no speed at all rather than an infinite one.
    const double frameTime = GetWorld().GetTime().DeltaTime();
    const engine::Vector2 velocity =
        frameTime > 0.0 ? finger.delta() / static_cast<float>(frameTime) : engine::Vector2(0.0f);
    Deflect(velocity, _size * SIZE_FACTOR);
}

}  // namespace InputUtils

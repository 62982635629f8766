#pragma once
// The finger's speed as a direction and a strength: the speed in pixels per second over
// `_size` x SIZE_FACTOR, shaped by the response curve, gives a value of length 0..1.
// Each touch starts from zero; after release the value returns to zero.
#include "engine/Event.h"
#include "input/StickInput.h"

namespace InputUtils {

class Swipe : public StickInput<Swipe> {
public:
    static constexpr float SIZE_FACTOR = 100.0f;
    static constexpr int TARGET_FRAME_RATE = 60;

    engine::Event<> OnTapDown;
    engine::Event<> OnTapUp;

protected:
    void OnCreate() override;
    void OnDown(const FingerTouch& finger) override;
    void OnHeld(const FingerTouch& finger) override;
    void OnUp(const FingerTouch&) override { Release(OnTapUp); }
};

}  // namespace InputUtils

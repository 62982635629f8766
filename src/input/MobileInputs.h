#pragma once
// Swipe and tap logic for a single pointer (the mouse when no finger is down, else
// the first touch), with its own listener lists. Its user calls Tick once per frame.
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/input/Input.h"
#include "input/SwipeInfo.h"

namespace VelmoraTools::MobileInputs {

class MobileInputs {
public:
    using SwipeRecord = TouchInput::SwipeInfo;  // the id member stays 0

    static inline bool log = false;
    static inline float swipeMaxDuration = 1.0f;
    static inline float swipeMinLength = 500.0f;
    static inline SwipeRecord swipe{};

    static inline engine::Event<const SwipeRecord&> onSwipe;
    static inline engine::OneShotEvent<const SwipeRecord&> onNextSwipe;
    static inline engine::Event<engine::Vector2> onTap;
    static inline engine::OneShotEvent<engine::Vector2> onNextTap;
    static inline engine::Event<engine::Vector2> onUp;
    static inline engine::OneShotEvent<engine::Vector2> onNextUp;

    static inline engine::Vector2 position{0.0f};
    static inline engine::Vector2 direction{0.0f};  // unit direction of this frame's movement
    static inline engine::Vector2 movement{0.0f};
    static inline engine::Vector2 downPosition{0.0f};
    static inline bool down = false;
    static inline bool hold = false;
    static inline bool up = false;
    static inline engine::Vector2 pFingerPosition{0.0f};
    static inline double swipeTimer = 0.0;

    // On the current world's input and frame time.
    static void Tick();
    static void Tick(const engine::Input& input, double frameTime);
    static engine::Vector2 GetMovement(engine::Vector2 pointerPosition);
    static engine::Vector2 GetCurrentMovement() { return position - pFingerPosition; }

    // Back to the start-up state, listeners included.
    static void Reset();

private:
    static void Down(engine::Vector2 pointerPosition);
    static void Up(engine::Vector2 pointerPosition);

    static inline engine::Vector2 s_pointer{0.0f};
};

}  // namespace VelmoraTools::MobileInputs

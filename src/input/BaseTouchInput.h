#pragma once
// Base of the touch consumers: while enabled it receives the shared touch manager's
// down, held, up, tap and swipe calls.
#include "engine/Component.h"
#include "input/FingerTouch.h"
#include "input/SwipeInfo.h"

namespace VelmoraTools::TouchInput {

class BaseTouchInput : public engine::Component {
protected:
    virtual void OnDown(const FingerTouch& finger) = 0;
    virtual void OnHeld(const FingerTouch& finger) = 0;
    virtual void OnUp(const FingerTouch& finger) = 0;
    virtual void OnTap(const FingerTouch& finger) = 0;
    virtual void OnSwipe(const SwipeInfo& swipe) = 0;

    // Derived overrides call these first.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VelmoraTools::TouchInput

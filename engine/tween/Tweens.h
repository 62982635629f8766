#pragma once
// The short way to start a tween from game code:
//   Tweens::DelayedCall(world, *this, 1.5f, [this] { Show(); });
//   Tweens::Float(world, *this, 0.0f, 360.0f, 1.0f, setter).SetLoops(-1, LoopType::Incremental);
//   Tweens::Fade(group, 0.0f, 0.3f);
// Each forwards to the world's TweenSystem, adding it on first use.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class WidgetGroup;
class World;

class Tweens {
public:
    // Real-time by default: it fires even while the game is paused at time scale 0.
    static TweenHandle DelayedCall(World& world, Object& owner, float seconds, std::function<void()> callback,
                                   bool realTime = true);
    static TweenHandle Float(World& world, Object& owner, float from, float to, float duration,
                             std::function<void(float)> setter);
    static TweenHandle Float(World& world, Object& owner, float* target, float from, float to,
                             float duration);
    // The group's own world; the group owns the fade.
    static TweenHandle Fade(WidgetGroup& group, float alpha, float duration);
    static int KillAll(World& world, const Object& owner);
};

}  // namespace engine

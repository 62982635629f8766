/*
 * Forwards each call to the tween system of the right world, leaving input checks and lifetime
 * rules to that system.
 */
#include "engine/tween/Tweens.h"

#include "engine/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/WidgetGroup.h"

namespace engine {

TweenHandle Tweens::DelayedCall(World& world, Object& owner, float seconds, std::function<void()> callback,
                                bool realTime) {
    return TweenSystem::Of(world).DelayedCall(owner, seconds, std::move(callback), realTime);
}

TweenHandle Tweens::Float(World& world, Object& owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
    return TweenSystem::Of(world).Float(owner, from, to, duration, std::move(setter));
}

TweenHandle Tweens::Float(World& world, Object& owner, float* target, float from, float to, float duration) {
    return TweenSystem::Of(world).Float(owner, target, from, to, duration);
}

TweenHandle Tweens::Fade(WidgetGroup& group, float alpha, float duration) {
    // The world comes from the group itself, so the fade cannot land in the tween system of
    // another world.
    return TweenSystem::Of(group.GetWorld()).Fade(group, alpha, duration);
}

int Tweens::KillAll(World& world, const Object& owner) {
    // Looks the system up without adding it: a world that has none has no tweens to kill, hence 0.
    TweenSystem* system = world.GetSystem<TweenSystem>();
    return system != nullptr ? system->KillAll(owner) : 0;
}

}  // namespace engine

#pragma once
// Plays every enabled animator once a frame, in the animation pass after the
// frame's updates and tasks (so parameters set there count this frame), with the
// game frame time. Animators register while enabled on an active object.
#include <cstddef>
#include <vector>

#include "engine/WorldSystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Animation;

    // The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    size_t AnimatorCount() const;
    void OnAnimate(World& world) override;

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    std::vector<Animator*> m_animators;
    // While playing, an event handler may disable animators: their slots empty and
    // the list closes up afterwards.
    bool m_playing = false;
    bool m_holes = false;
};

}  // namespace engine

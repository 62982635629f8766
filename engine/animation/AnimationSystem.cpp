/*
 * Keeps the list of enabled animators and evaluates them in the order they registered. Evaluating
 * one can run event handlers that enable or disable others, so the list may grow during the pass
 * but does not shrink until the pass is over.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* existing = world.GetSystem<AnimationSystem>()) return *existing;
    return world.AddSystem<AnimationSystem>();
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(m_animators.begin(), m_animators.end(),
                                             [](const Animator* animator) { return animator != nullptr; }));
}

// Registering twice has no effect, so an animator does not get two slots and advance twice in a
// frame.
void AnimationSystem::Register(Animator& animator) {
    if (std::find(m_animators.begin(), m_animators.end(), &animator) == m_animators.end())
        m_animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    auto found = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (found == m_animators.end()) return;
    // Erasing during the pass would move later animators down one slot, and the loop would skip
    // one of them.
    if (m_playing) {
        *found = nullptr;
        m_holes = true;
    } else {
        m_animators.erase(found);
    }
}

void AnimationSystem::OnAnimate(World& world) {
    const auto deltaSeconds = static_cast<float>(world.GetTime().DeltaTime());
    m_playing = true;
    // By index: an event handler may enable animators, which join at the end.
    for (size_t i = 0; i < m_animators.size(); ++i) {
        // The pointer is copied out of the list first, so growth of the vector during Evaluate
        // does not disturb the call. Animators added meanwhile are reached in this same pass.
        if (Animator* animator = m_animators[i]) animator->Evaluate(deltaSeconds);
    }
    m_playing = false;
    if (m_holes) {
        m_animators.erase(std::remove(m_animators.begin(), m_animators.end(), nullptr), m_animators.end());
        m_holes = false;
    }
}

}  // namespace engine

#include "engine/ui/WidgetGroup.h"

#include <vector>

#include "engine/SceneObject.h"

namespace engine {

WidgetGroup::State WidgetGroup::Apply(const State& inherited, const SceneObject& object) {
    State state = inherited;
    for (const WidgetGroup* group : object.GetComponents<WidgetGroup>()) {
        if (!group->Enabled()) continue;
        if (group->m_ignoreParentGroups) state = State{};
        state.alpha *= group->m_alpha;
        state.interactable = state.interactable && group->m_interactable;
        state.blocksTouches = state.blocksTouches && group->m_blocksTouches;
    }
    return state;
}

WidgetGroup::State WidgetGroup::EffectiveState(const SceneObject& object) {
    // Collect the chain up to the nearest group that ignores its parents, then apply top down.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        chain.push_back(current);
        bool stops = false;
        for (const WidgetGroup* group : current->GetComponents<WidgetGroup>()) {
            if (group->Enabled() && group->m_ignoreParentGroups) stops = true;
        }
        if (stops) break;
    }
    State state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Apply(state, **it);
    return state;
}

}  // namespace engine

/*
 * Folds the enabled groups on an object and its ancestors into one State, where alphas multiply
 * and a single false flag holds for everything below until a group ignores its parents.
 */
#include "engine/ui/WidgetGroup.h"

#include <vector>

#include "engine/SceneObject.h"

namespace engine {

WidgetGroup::State WidgetGroup::Apply(const State& inherited, const SceneObject& object) {
    State state = inherited;
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const WidgetGroup*>(component.get());
        if (group == nullptr || !group->Enabled()) continue;
        // Also drops what earlier groups on this same object contributed, so component order
        // matters here.
        if (group->m_ignoreParentGroups) state = State{};
        state.alpha *= group->m_alpha;
        state.interactable = state.interactable && group->m_interactable;
        state.blocksTouches = state.blocksTouches && group->m_blocksTouches;
    }
    return state;
}

WidgetGroup::State WidgetGroup::EffectiveState(const SceneObject& object) {
    // Up to the nearest group that ignores its parents, then applied top down.
    bool stops = false;
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const WidgetGroup*>(component.get());
        if (group != nullptr && group->Enabled() && group->m_ignoreParentGroups) stops = true;
    }
    // Ancestors come first: parent alpha 0.5 and own 0.4 give 0.2, or 0.4 when stops is set.
    const State inherited = stops || object.Parent() == nullptr ? State{} : EffectiveState(*object.Parent());
    return Apply(inherited, object);
}

}  // namespace engine

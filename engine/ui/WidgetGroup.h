#pragma once
// Settings shared by every widget below an object: opacity (multiplied down through
// nested groups), whether buttons respond, and whether widgets catch touches. A group
// that ignores parent groups starts the chain afresh.
#include "engine/Component.h"

namespace engine {

class SceneObject;

class WidgetGroup : public Component {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksTouches = true;
    };

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = Clamp01(alpha); }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksTouches() const { return m_blocksTouches; }
    void SetBlocksTouches(bool blocks) { m_blocksTouches = blocks; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // `inherited` with the enabled groups of `object` applied.
    static State Apply(const State& inherited, const SceneObject& object);
    // The combined state of the groups on `object` and its ancestors.
    static State EffectiveState(const SceneObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksTouches = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine

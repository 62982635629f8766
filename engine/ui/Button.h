#pragma once
// A clickable widget: clicked when a touch begins and ends over it. While pressed or
// not interactable it tints its target graphic (the widget on its object by default).
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Component {
public:
    Event<>& OnClick() { return m_onClick; }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Own flag, enabled, running, and every widget group above allows interaction.
    bool IsInteractableInHierarchy() const;
    bool IsPressed() const { return m_pressed; }

    Widget* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Widget* graphic);
    bool TintStates() const { return m_tintStates; }
    void SetTintStates(bool tint);
    const Color& NormalColor() const { return m_normalColor; }
    void SetNormalColor(const Color& color) { m_normalColor = color; }
    const Color& PressedColor() const { return m_pressedColor; }
    void SetPressedColor(const Color& color) { m_pressedColor = color; }
    const Color& DisabledColor() const { return m_disabledColor; }
    void SetDisabledColor(const Color& color) { m_disabledColor = color; }

    // Calls the listeners when interactable; what a finished touch does, also usable by bots.
    void Click();

    // Touch tracking, driven by the interface system.
    void PointerDown();
    void PointerUp(bool releasedOver);
    // Re-applies the state tint; `groupsAllow` is the widget groups' interactable flag.
    void RefreshTint(bool groupsAllow);

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    Event<> m_onClick;
    Ref<Widget> m_targetGraphic;
    Color m_normalColor{1.0f};
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_interactable = true;
    bool m_tintStates = true;
    bool m_pressed = false;
};

}  // namespace engine

/*
 * Turns a press and release into a click and tints the target graphic to match the button's state.
 * PointerDown arms the button and PointerUp disarms it; OnDisable and SetInteractable(false)
 * disarm it too, so a press they interrupt does not click.
 */
#include "engine/ui/Button.h"

#include "engine/SceneObject.h"
#include "engine/ui/WidgetGroup.h"

namespace engine {

void Button::OnCreate() {
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Widget>();
    RefreshTint(WidgetGroup::EffectiveState(Owner()).interactable);
}

void Button::OnDisable() {
    m_pressed = false;
    // Restores the normal colour so that the graphic does not keep a pressed or disabled tint.
    if (Widget* graphic = m_targetGraphic.Get(); graphic != nullptr && m_tintStates) {
        graphic->SetStateTint(m_normalColor);
    }
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    RefreshTint(WidgetGroup::EffectiveState(Owner()).interactable);
}

bool Button::IsInteractableInHierarchy() const {
    return m_interactable && IsActiveAndEnabled() && WidgetGroup::EffectiveState(Owner()).interactable;
}

void Button::SetTargetGraphic(Widget* graphic) {
    // The old graphic gets a white tint; the new one is left as it is until the next RefreshTint.
    if (Widget* old = m_targetGraphic.Get(); old != nullptr && old != graphic)
        old->SetStateTint(Colors::White);
    m_targetGraphic = graphic;
}

void Button::SetTintStates(bool tint) {
    m_tintStates = tint;
    if (!tint) {
        if (Widget* graphic = m_targetGraphic.Get()) graphic->SetStateTint(Colors::White);
    }
}

void Button::Click() {
    if (!IsInteractableInHierarchy()) return;
    m_onClick.Invoke();
}

void Button::PointerDown() {
    if (!IsInteractableInHierarchy()) return;
    m_pressed = true;
    RefreshTint(true);
}

void Button::PointerUp(bool releasedOver) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    RefreshTint(WidgetGroup::EffectiveState(Owner()).interactable);
    // Runs last, so listeners find the button already released. Click checks interactability
    // again, so a widget group that was blocked during the press suppresses it.
    if (wasPressed && releasedOver) Click();
}

void Button::RefreshTint(bool groupsAllow) {
    if (!m_tintStates) return;
    Widget* graphic = m_targetGraphic.Get();
    if (graphic == nullptr) return;
    if (!m_interactable || !groupsAllow) {
        graphic->SetStateTint(m_disabledColor);
    } else if (m_pressed) {
        graphic->SetStateTint(m_pressedColor);
    } else {
        graphic->SetStateTint(m_normalColor);
    }
}

}  // namespace engine

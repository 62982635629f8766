#pragma once
// Draws the Joystick on an interface panel: a ring placed where the finger went down and
// a knob inside it that follows the value. It fades in at touch-down and out at release.
// The ring hangs from the panel's lower-left corner, and the panel spans the screen, so
// the touch-down pixel over the panel's scale is the ring's anchored position.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"

namespace InputUtils {

class Joystick;

class JoystickDisplay : public engine::Component {
public:
    static constexpr float FADE_IN_DURATION = 0.1f;
    static constexpr float FADE_OUT_DURATION = 0.25f;

    // Authored.
    engine::Ref<engine::WidgetGroup> _canvasGroup;
    engine::Ref<engine::LayoutRect> _border;  // the ring
    engine::Ref<engine::LayoutRect> _stick;   // the knob
    float _stickLimit = 1.0f;                 // of the ring's half-width the knob may travel
    bool _startsVisible = true;
    engine::Ref<Joystick> _joystick;  // the Joystick's Instance when unset

    bool Visible() const { return _visible; }
    // Shows or hides at once when the joystick is on; otherwise only remembered.
    void SetVisible(bool visible);
    // How far the knob travels for a full value, in the ring's units.
    float Radius() const;
    const engine::Vector2& TargetInput() const { return _targetInput; }

    void Show();
    void Hide();
    void JoystickDown();
    void JoystickUp();
    void SetInput(engine::Vector2 input);

protected:
    void OnStart() override;

private:
    // Pixels per panel unit along x and y.
    engine::Vector2 PanelScale() const;

    engine::Vector2 _targetInput{0.0f};
    engine::TaskHandle _transitioner;
    bool _visible = false;
};

}  // namespace InputUtils

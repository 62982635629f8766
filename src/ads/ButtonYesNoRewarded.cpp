/*
 * Hides the no button when the offer is enabled and reveals it after a delay, while the click
 * handlers just pass the player's choice on as events. The delay handle ties the two halves
 * together: disabling the offer cancels a reveal that is still pending.
 */
#include "ads/ButtonYesNoRewarded.h"

#include "engine/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WidgetGroup.h"

namespace VelmoraTools::DulmoManager {

void ButtonYesNoRewarded::OnEnable() {
    engine::WidgetGroup* group = noButtonCanvasGroup.Get();
    if (group == nullptr) return;
    // A fade left running from an earlier showing would raise the alpha again after the reset
    // below; OnDisable stops only the delay.
    engine::Tweens::KillAll(GetWorld(), *group);
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksTouches(false);
    _delay.Kill();
    _delay = engine::Tweens::DelayedCall(
        GetWorld(), *this, noButtonDelay, [this] { RevealNoButton(); }, true);
}

void ButtonYesNoRewarded::OnDisable() {
    _delay.Kill();
}

void ButtonYesNoRewarded::RevealNoButton() {
    engine::WidgetGroup* group = noButtonCanvasGroup.Get();
    if (group == nullptr) return;
    engine::Tweens::Fade(*group, 1.0f, NO_BUTTON_FADE_DURATION).SetRealTime(true);
    // The button takes touches from the start of the fade, not its end.
    group->SetInteractable(true);
    group->SetBlocksTouches(true);
}

void ButtonYesNoRewarded::OnClickNo() {
    OnNo.Invoke();
}

void ButtonYesNoRewarded::OnClickYesBeforeRewarded() {
    OnYesBeforeRewarded.Invoke();
}

void ButtonYesNoRewarded::OnClickYesAfterRewarded(bool value) {
    OnYesAfterRewarded.Invoke(value);
}

}  // namespace VelmoraTools::DulmoManager

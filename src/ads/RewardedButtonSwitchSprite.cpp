/*
 * Turns availability into an icon, a clickable state and a spinner, on top of the base button's
 * subscription. The base class calls the two availability methods, first while enabling and later
 * on each change. One tween turns the icon while no video is ready, and a separate one empties the
 * progression image; each is killed before it could compete with a newer write.
 */
#include "ads/RewardedButtonSwitchSprite.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace VelmoraTools::DulmoManager {

void RewardedButtonSwitchSprite::OnEnable() {
    RewardedButton::OnEnable();
    if (!showProgression) {
        if (engine::Image* progression = imageProgression.Get()) progression->Owner().SetActive(false);
    }
    // Shows the image again even if it was hidden just above, because StartProgression sets
    // showProgression.
    if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
    RewardedButton::OnDisable();
    // Cleared so that the next enabling hides the image again, unless ShowProgression or
    // autoProgression asks for it.
    showProgression = false;
    _progressionTween.Kill();
}

void RewardedButtonSwitchSprite::ShowProgression() {
    showProgression = true;
    if (engine::Image* progression = imageProgression.Get()) progression->Owner().SetActive(true);
}

void RewardedButtonSwitchSprite::StartProgression(float duration) {
    ShowProgression();
    engine::Image* progression = imageProgression.Get();
    if (progression == nullptr) return;
    progression->SetFillAmount(1.0f);
    // Two running tweens would both write the fill amount.
    _progressionTween.Kill();
    engine::Ref<engine::Image> target(progression);
    _progressionTween = engine::Tweens::Float(GetWorld(), *this, 1.0f, 0.0f, duration, [target](float fill) {
                            if (engine::Image* filled = target.Get()) filled->SetFillAmount(fill);
                        }).SetEase(engine::Ease::Linear);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
    if (engine::Image* icon = image.Get()) icon->SetSprite(spriteVideoAvailable);
    if (engine::Button* clickable = button.Get()) clickable->SetInteractable(true);
    // Killed before the angle is reset, or its next update would tilt the icon again.
    _rotationTween.Kill();
    SetImageAngle(0.0f);
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
    if (engine::Image* icon = image.Get()) icon->SetSprite(spriteVideoNotAvailable);
    if (engine::Button* clickable = button.Get()) clickable->SetInteractable(false);
    // A repeated report leaves the running turn alone instead of restarting it from zero.
    if (!rotateVideoNotAvailable || _rotationTween.IsActive()) return;
    const float turn = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
    // The icon moves in whole steps, like a spinner, rather than turning smoothly.
    const float step = 360.0f / static_cast<float>(rotateStep > 0 ? rotateStep : 1);
    // Rounds down to a whole step: with 8 steps of 45 degrees, an angle of 100 shows as 90.
    // Leftwards, -100 shows as -135, since floor goes away from zero for negatives.
    _rotationTween =
        engine::Tweens::Float(GetWorld(), *this, 0.0f, turn, rotateSpeed,
                              [this, step](float angle) { SetImageAngle(std::floor(angle / step) * step); })
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
}

void RewardedButtonSwitchSprite::SetImageAngle(float degrees) {
    if (engine::Image* icon = image.Get())
        icon->Owner().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace VelmoraTools::DulmoManager

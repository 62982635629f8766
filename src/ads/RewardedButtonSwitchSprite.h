#pragma once
// A rewarded button that swaps its icon with the video's availability: clickable with
// one sprite while a video is ready, greyed out with another (optionally turning in
// steps like a spinner) while none is. An optional filled image empties over a few
// seconds to show how long the offer lasts.
#include <memory>

#include "ads/RewardedButton.h"
#include "ads/RotationDirections.h"
#include "engine/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace VelmoraTools::DulmoManager {

class RewardedButtonSwitchSprite : public RewardedButton {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    std::shared_ptr<const engine::Sprite> spriteVideoAvailable;
    std::shared_ptr<const engine::Sprite> spriteVideoNotAvailable;
    bool rotateVideoNotAvailable = false;
    float rotateSpeed = 1.0f;  // seconds per turn
    int rotateStep = 8;        // steps per turn
    RotationDirections rotationDirection = RotationDirections::Right;
    engine::Ref<engine::Image> imageProgression;
    bool autoProgression = false;
    float autoProgressionDuration = 3.0f;
    bool showProgression = false;

    void StartProgression(float duration);
    void ShowProgression();

    void OnRewardedVideoAvailable() override;
    void OnRewardedVideoNotAvailable() override;

    const engine::TweenHandle& RotationTween() const { return _rotationTween; }
    const engine::TweenHandle& ProgressionTween() const { return _progressionTween; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetImageAngle(float degrees);

    engine::TweenHandle _rotationTween;
    engine::TweenHandle _progressionTween;
};

}  // namespace VelmoraTools::DulmoManager

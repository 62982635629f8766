#pragma once
// A yes/no rewarded offer: the yes side plays the video, the no button appears only
// after a short real-time delay so the offer is seen before it can be turned down.
#include "ads/ClickAfterRewardedEvent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class WidgetGroup;
}

namespace VelmoraTools::DulmoManager {

class ButtonYesNoRewarded : public engine::Component {
public:
    static constexpr float NO_BUTTON_FADE_DURATION = 0.25f;

    engine::Ref<engine::WidgetGroup> noButtonCanvasGroup;
    float noButtonDelay = 1.0f;  // real-time seconds
    engine::Event<> OnNo;
    engine::Event<> OnYesBeforeRewarded;
    ClickAfterRewardedEvent OnYesAfterRewarded;

    void OnClickNo();
    void OnClickYesBeforeRewarded();
    void OnClickYesAfterRewarded(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RevealNoButton();

    engine::TweenHandle _delay;
};

}  // namespace VelmoraTools::DulmoManager

#pragma once
// A button that plays a rewarded video for a named placement and reports the outcome.
// While enabled it follows the video's availability and counts as an offer shown to
// the player. Derived buttons decide how availability looks.
#include <string>

#include "ads/ClickAfterRewardedEvent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace VelmoraTools::DulmoManager {

class Advertisement;

class RewardedButton : public engine::Component {
public:
    std::string rewardedPlacement = "Undefined";
    engine::Event<> OnClickBeforeRewarded;
    ClickAfterRewardedEvent OnClickAfterRewarded;

    // Bound to the button's click.
    void OnClick();

    virtual void OnRewardedVideoAvailable() = 0;
    virtual void OnRewardedVideoNotAvailable() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Advertisement> _registeredWith;
};

}  // namespace VelmoraTools::DulmoManager

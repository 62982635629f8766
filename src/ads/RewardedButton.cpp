/*
 * Keeps a button in step with the shared ad object. Enabling shows the current availability
 * through the derived class and then subscribes to changes; disabling removes both subscriptions.
 * A click plays the video and passes its outcome to the after-click event.
 */
#include "ads/RewardedButton.h"

#include "ads/Advertisement.h"

namespace VelmoraTools::DulmoManager {

void RewardedButton::OnEnable() {
    Advertisement* ads = Advertisement::Instance();
    if (ads == nullptr) {
        OnRewardedVideoNotAvailable();
        return;
    }
    if (ads->IsRewardedVideoAvailable()) {
        OnRewardedVideoAvailable();
    } else {
        OnRewardedVideoNotAvailable();
    }
    ads->ProposeRewardedVideo(rewardedPlacement);
    ads->OnRewardedVideoAvailable.Add(this, &RewardedButton::OnRewardedVideoAvailable);
    ads->OnRewardedVideoNotAvailable.Add(this, &RewardedButton::OnRewardedVideoNotAvailable);
    _registeredWith = ads;
}

void RewardedButton::OnDisable() {
    // Unsubscribes from the object that was subscribed to, since the shared instance may be a
    // different one by now.
    if (Advertisement* ads = _registeredWith.Get()) {
        ads->OnRewardedVideoAvailable.Remove(this, &RewardedButton::OnRewardedVideoAvailable);
        ads->OnRewardedVideoNotAvailable.Remove(this, &RewardedButton::OnRewardedVideoNotAvailable);
    }
    _registeredWith.Reset();
}

void RewardedButton::OnClick() {
    // Invoked even when no video can be shown, so listeners must not count on an outcome
    // following.
    OnClickBeforeRewarded.Invoke();
    Advertisement* ads = Advertisement::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoAvailable()) return;
    engine::Ref<RewardedButton> self(this);
    ads->ShowRewardedVideo(rewardedPlacement, [self](bool rewarded) {
        if (RewardedButton* button = self.Get()) button->OnClickAfterRewarded.Invoke(rewarded);
    });
}

}  // namespace VelmoraTools::DulmoManager

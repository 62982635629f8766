/*
 * Initialises the ad service if needed, waits for it in a task, then requests an interstitial and
 * a rewarded ad. Each frame the keys are acted on only while the service is up and no ad is
 * showing, and a full-screen ad must also be loaded.
 */
#include "content/demo/DemoAdKeys.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Services.h"

namespace freefall {

using namespace engine;

void DemoAdKeys::OnStart() {
    StartTask(Preparing());
}

Task DemoAdKeys::Preparing() {
    AdMediation& ads = Services::Ads();
    if (!ads.IsInitialized()) ads.Initialize();
    co_await WaitUntil([] { return Services::Ads().IsInitialized(); });
    ads.LoadInterstitial();
    ads.LoadRewarded();
}

void DemoAdKeys::OnUpdate() {
    const Input& input = InputSystem::Of(GetWorld()).GetInput();
    AdMediation& ads = Services::Ads();
    if (!ads.IsInitialized() || ads.IsShowingAd()) return;
    if (input.GetKeyDown(KeyCode::I) && ads.IsInterstitialReady()) ads.ShowInterstitial({});
    if (input.GetKeyDown(KeyCode::R) && ads.IsRewardedReady()) {
        AdShowCallbacks callbacks;
        // The count rises only when the reward callback fires, so showing the ad alone earns
        // nothing. The lambda uses this component, which must still exist by then.
        callbacks.onRewarded = [this] {
            ++rewardsEarned;
            Log::Info("Demo: reward earned ({0} so far)", rewardsEarned);
        };
        ads.ShowRewarded(std::move(callbacks));
    }
    if (input.GetKeyDown(KeyCode::B)) {
        if (ads.IsBannerShown()) {
            ads.HideBanner();
        } else {
            ads.ShowBanner([](bool) {});
        }
    }
}

}  // namespace freefall

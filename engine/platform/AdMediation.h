#pragma once
// The publisher's ad mediation service: banner, interstitial and rewarded video.
// Results arrive through callbacks, never from inside the call that asked: the
// service delivers them from Update, which the services system calls once a frame.
#include <functional>

#include "engine/platform/AdShowCallbacks.h"

namespace engine {

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void ShowBanner(std::function<void(bool shown)> onResult) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(AdShowCallbacks callbacks) = 0;

    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded(AdShowCallbacks callbacks) = 0;

    // A full-screen ad is on screen.
    virtual bool IsShowingAd() const = 0;
    // Moves the service on by `realSeconds` and delivers pending callbacks.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace engine

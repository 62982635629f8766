#pragma once
// The game's ad pacing over the SDK's ad manager: when a banner, an interstitial or a
// rewarded video may show, ad availability published to listener lists once a frame,
// the banner height handed to the safe-area layout, one "AdsEstimation:" design event
// per ad step, and auto ads (an interstitial after a spell without touches while a
// screen asks for them). Pacing between ads uses whole wall-clock seconds; inactivity
// and delays use the game clock.
//
// Every show request answers its caller exactly once, whatever the SDK repeats; a
// rewarded request answers true only for a video watched to its end.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/Singleton.h"

namespace DulmoSDK::Advertisement {
class AdvertisementManager;
}
namespace VelmoraTools::TouchInput {
struct FingerTouch;
}

namespace VelmoraTools::DulmoManager {

class LoadingAdsBackground;

class Advertisement : public Core::DesignPatterns::Singleton<Advertisement> {
public:
    // Unix seconds; tests put a manual clock in (empty restores the system clock).
    using Clock = std::function<int64_t()>;
    static constexpr const char* LOG_PREFIX = "[EasyDulmoAdvertisement] ";
    static constexpr const char* UNDEFINED_PLACEMENT = "Undefined";

    // Authored settings.
    bool showBannerAtStart = true;
    float showBannerAtStartDelay = 5.0f;
    float showBannerRetryEvery = 15.0f;
    // Number of re-requests after the first banner request.
    float showBannerRetryMax = std::numeric_limits<float>::infinity();
    bool sendEvent = true;
    bool displayBackgroundForAds = true;
    int _showAdsEvery = 30;
    std::string autoAdsPlacement = "undefined";
    bool _autoAdsEnable = true;
    int _autoAdsEvery = 30;
    bool _autoAdsForceNoSleep = true;
    bool debugEnableLog = false;
    bool debugNoAds = false;

    // Class-wide copies of the instance settings, taken at creation.
    static inline int showAdsEvery = 30;
    static inline bool autoAdsEnable = true;
    static inline int autoAdsEvery = 30;
    static inline bool autoAdsForceNoSleep = true;

    engine::Event<> OnBannerDisplayed;
    engine::Event<> OnBannerNotDisplayed;
    engine::Event<> OnInterstitialAvailable;
    engine::Event<> OnInterstitialNotAvailable;
    engine::Event<> OnInterstitialShow;
    engine::Event<> OnInterstitialHide;
    engine::Event<> OnRewardedVideoAvailable;
    engine::Event<> OnRewardedVideoNotAvailable;
    engine::Event<> OnRewardedShow;
    engine::Event<> OnRewardedHide;

    // Run once by the scene content.
    void Initialize();

    void ShowBanner(bool force);
    void HideBanner();
    // The first request after `delay` seconds, then re-requests every showBannerRetryEvery.
    void ShowBannerRetryAuto(float delay);

    void ShowInterstitial(std::function<void()> callback);
    void ShowInterstitial(const std::string& placement, std::function<void()> callback);
    void ShowInterstitial(bool force, const std::string& placement, std::function<void()> callback);

    void ProposeRewardedVideo(const std::string& placement);
    void ShowRewardedVideo(std::function<void(bool)> callback);
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback);

    void SetAutoAds(bool value, const std::string& placement);

    static int64_t AdsTime();
    static void SetClock(Clock clock);
    engine::TaskHandle DelayedCall(float delay, std::function<void()> callback);
    void AdsManagerDebug(const std::string& text) const;

    bool IsBannerDisplayed() const { return isBannerDisplayed; }
    bool BannerRequested() const { return bIsBannerDisplayed; }
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
    bool DebugNoAds() const { return debugNoAds; }
    int64_t LastAdsAt() const { return lastAdsAt; }
    bool AutoAds() const { return autoAds; }
    bool AutoAdsDisplayed() const { return autoAdsDisplayed; }
    float AutoAdsLastInteraction() const { return autoAdsLastInteraction; }
    LoadingAdsBackground* LoadingBackground() const;
    int BannerRetries() const { return _bannerRetries; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct InterstitialRequest;
    struct RewardedRequest;

    static DulmoSDK::Advertisement::AdvertisementManager* Sdk();
    void ApplyBuildType();
    void OnTouchDown(const TouchInput::FingerTouch& finger);
    void OnFocusChanged(bool focused);
    float GameNow() const;
    void SendDesign(const std::string& eventId) const;
    void RetryBanner();
    void PublishBanner();
    void PublishInterstitial(bool available);
    void PublishRewarded(bool available);
    void UpdateAutoAds();
    void InterstitialDone(const std::shared_ptr<InterstitialRequest>& request);
    void RewardedDone(const std::shared_ptr<RewardedRequest>& request, bool rewarded);
    engine::Task DelayedCallTask(float delay, std::function<void()> callback);

    bool bIsBannerDisplayed = false;
    bool isBannerDisplayed = false;
    bool isInterstitialAvailable = false;
    bool bIsInterstitialAvailable = false;
    bool isRewardedVideoAvailable = false;
    bool bIsRewardedVideoAvailable = false;
    int64_t lastAdsAt = 0;
    engine::Ref<LoadingAdsBackground> loadingAdsBackground;
    bool autoAds = false;
    float autoAdsLastInteraction = 0.0f;
    bool autoAdsDisplayed = false;

    int _bannerRetries = 0;
    engine::TaskHandle _bannerTask;
    uint64_t _touchToken = 0;
    bool _touchRegistered = false;
    engine::Application::ListenerToken _focusToken = 0;

    static inline Clock s_clock;
};

}  // namespace VelmoraTools::DulmoManager

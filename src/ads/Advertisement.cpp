/*
 * Gates, shows and reports ads on top of the SDK's ad manager. OnUpdate polls the manager once a
 * frame, copies the answers into published flags and raises an event where one changed; the show
 * methods test those published flags, not the live SDK state. A show request lives in a shared
 * object held by the SDK's callback, and its callback is emptied before it is called, so repeated
 * answers reach the caller once. Initialize connects touch and focus and starts the pacing clock,
 * which interstitials and auto ads then measure from.
 */
#include "ads/Advertisement.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <utility>

#include "ads/AdvertisementManager.h"
#include "ads/Analytics.h"
#include "ads/LoadingAdsBackground.h"
#include "ads/VelmoraSDK.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/platform/ScreenSleep.h"
#include "foundation/BuildSetting.h"
#include "input/FingerTouch.h"
#include "input/TouchInputHandler.h"
#include "menus/SafeArea.h"

namespace VelmoraTools::DulmoManager {

using DulmoSDK::Advertisement::AdvertisementManager;

// One interstitial request: its caller's callback, called once, and whether the SDK answered.
struct Advertisement::InterstitialRequest {
    std::string placement;
    std::function<void()> callback;
    bool answered = false;
    bool announced = false;  // OnInterstitialShow ran, so OnInterstitialHide must follow

    // Empties the callback before running it. Both the cover and the SDK's answer may call this,
    // and only the first reaches the caller, even if the callback itself sets off the second.
    void Call() {
        if (auto call = std::exchange(callback, {})) call();
    }
};

// Here the caller waits for an outcome, so the callback is run only from the SDK's answer and not
// from the cover.
struct Advertisement::RewardedRequest {
    std::string placement;
    std::function<void(bool)> callback;
    bool answered = false;
    bool announced = false;
};

// Copies the authored values into the class-wide ones that the pacing code reads, so changing an
// underscored field later has no effect there. ApplyBuildType comes last and may replace the
// authored debug flags.
void Advertisement::OnCreate() {
    Singleton<Advertisement>::OnCreate();
    showAdsEvery = _showAdsEvery;
    autoAdsEnable = _autoAdsEnable;
    autoAdsEvery = _autoAdsEvery;
    autoAdsForceNoSleep = _autoAdsForceNoSleep;
    ApplyBuildType();
}

// Without build settings the authored debug flags stay as they are. UA is the build type that
// turns ads off, and Development the one that turns logging on.
void Advertisement::ApplyBuildType() {
    const BuildSetting* settings = BuildSetting::Instance();
    if (settings == nullptr) return;
    switch (settings->BuildType()) {
        case BuildTypes::Development:
            debugEnableLog = true;
            debugNoAds = false;
            break;
        case BuildTypes::UA:
            debugEnableLog = false;
            debugNoAds = true;
            break;
        case BuildTypes::SoftLaunch:
        case BuildTypes::Launch:
            debugEnableLog = false;
            debugNoAds = false;
            break;
    }
}

// Undoes each registration only if it was made, and clears its marker so it cannot be undone
// twice. The screen may sleep again if auto ads were keeping it awake.
void Advertisement::OnDestroy() {
    StopTask(_bannerTask);
    if (_touchRegistered) {
        TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Remove(this, &Advertisement::OnTouchDown);
        _touchRegistered = false;
    }
    if (_focusToken != 0) engine::Application::RemoveListener(std::exchange(_focusToken, 0));
    if (autoAds && autoAdsForceNoSleep) engine::ScreenSleep::SetNeverSleep(false);
    Singleton<Advertisement>::OnDestroy();
}

AdvertisementManager* Advertisement::Sdk() {
    return DulmoSDK::VelmoraSDK::Advertisement();
}

LoadingAdsBackground* Advertisement::LoadingBackground() const {
    return loadingAdsBackground.Get();
}

int64_t Advertisement::AdsTime() {
    if (s_clock) return s_clock();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

void Advertisement::SetClock(Clock clock) {
    s_clock = std::move(clock);
}

float Advertisement::GameNow() const {
    return static_cast<float>(GetWorld().GetTime().GameTime());
}

void Advertisement::AdsManagerDebug(const std::string& text) const {
    if (debugEnableLog) engine::Log::Info("{0}{1}", LOG_PREFIX, text);
}

void Advertisement::SendDesign(const std::string& eventId) const {
    if (sendEvent) Analytics::CustomEvent(eventId);
}

engine::TaskHandle Advertisement::DelayedCall(float delay, std::function<void()> callback) {
    return StartTask(DelayedCallTask(delay, std::move(callback)));
}

// The callback is taken by value because the coroutine's frame must own it across the wait; a
// reference would dangle once DelayedCall has returned.
engine::Task Advertisement::DelayedCallTask(float delay, std::function<void()> callback) {
    co_await engine::Wait(delay);
    if (callback) callback();
}

// The touch and focus registrations are guarded, so a second call does not add a second listener.
// It would still restart the pacing clock and the banner schedule.
void Advertisement::Initialize() {
    if (displayBackgroundForAds) {
        loadingAdsBackground = Owner().GetComponentInChildren<LoadingAdsBackground>(true);
    }
    if (!_touchRegistered) {
        TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Add(this, &Advertisement::OnTouchDown);
        _touchRegistered = true;
    }
    if (_focusToken == 0) {
        // The listener belongs to the application, so it holds a Ref and tests it instead of
        // capturing this.
        engine::Ref<Advertisement> self(this);
        _focusToken = engine::Application::OnFocusChanged([self](bool focused) {
            if (Advertisement* ads = self.Get()) ads->OnFocusChanged(focused);
        });
    }
    // Start-up counts as an ad: with showAdsEvery at 30, the first unforced interstitial can show
    // 31 seconds from here.
    lastAdsAt = AdsTime();
    if (showBannerAtStart) ShowBannerRetryAuto(showBannerAtStartDelay);
}

void Advertisement::OnTouchDown(const TouchInput::FingerTouch&) {
    autoAdsLastInteraction = GameNow();
}

// Coming back to the game counts as a touch, so a full autoAdsEvery must pass again before an auto
// ad.
void Advertisement::OnFocusChanged(bool focused) {
    if (focused) autoAdsLastInteraction = GameNow();
}

// Stops the running schedule first, so two chains never request banners side by side. With the
// default delays of 5 and 15 seconds, the first request comes at 5 seconds and RetryBanner runs at
// 20, 35 and so on. Each step stores the next task in _bannerTask, which lets a restart or
// OnDestroy stop the chain at any point.
void Advertisement::ShowBannerRetryAuto(float delay) {
    StopTask(_bannerTask);
    _bannerRetries = 0;
    _bannerTask = DelayedCall(delay, [this] {
        ShowBanner(false);
        _bannerTask = DelayedCall(showBannerRetryEvery, [this] { RetryBanner(); });
    });
}

void Advertisement::RetryBanner() {
    // The bound counts re-requests: a bound of N makes N of them, 0 makes none.
    if (static_cast<float>(_bannerRetries) >= showBannerRetryMax) return;
    ShowBanner(false);
    ++_bannerRetries;
    // With a bound of 2, the first run counts to 1 and schedules another, and the second counts to
    // 2 and ends the chain. The default bound of infinity keeps it going.
    if (static_cast<float>(_bannerRetries) < showBannerRetryMax) {
        _bannerTask = DelayedCall(showBannerRetryEvery, [this] { RetryBanner(); });
    }
}

// Force gets past the check for a banner already requested, but not past debugNoAds, and it sends
// no design event.
void Advertisement::ShowBanner(bool force) {
    // The request itself counts, not the state published next frame: a second request
    // within the same frame would reach the SDK and the statistics twice.
    if (debugNoAds || (bIsBannerDisplayed && !force)) return;
    AdsManagerDebug("[Banner] Show");
    if (!force) SendDesign("AdsEstimation:Banner:Show");
    if (AdvertisementManager* sdk = Sdk()) sdk->ShowBanner(std::function<void()>{});
    bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
    if (debugNoAds || !bIsBannerDisplayed) return;
    AdsManagerDebug("[Banner] Hide");
    SendDesign("AdsEstimation:Banner:Hide");
    if (AdvertisementManager* sdk = Sdk()) sdk->HideBanner();
    bIsBannerDisplayed = false;
}

// Availability is published before UpdateAutoAds, which reads the published flag and so acts on
// this frame's state. A missing SDK manager counts as nothing available.
void Advertisement::OnUpdate() {
    PublishBanner();
    AdvertisementManager* sdk = Sdk();
    bIsInterstitialAvailable = sdk != nullptr && sdk->IsInterstitialAvailable();
    PublishInterstitial(bIsInterstitialAvailable);
    bIsRewardedVideoAvailable = sdk != nullptr && sdk->IsRewardedVideoAvailable();
    PublishRewarded(bIsRewardedVideoAvailable);
    UpdateAutoAds();
}

// bIsBannerDisplayed is what was last requested and isBannerDisplayed what listeners were last
// told. A show and a hide within one frame cancel out and raise no event.
void Advertisement::PublishBanner() {
    if (bIsBannerDisplayed == isBannerDisplayed) return;
    isBannerDisplayed = bIsBannerDisplayed;
    if (isBannerDisplayed) {
        AdsManagerDebug("[Banner] Shown");
        OnBannerDisplayed.Invoke();
        Menus::SafeArea::AdsHeightChanged(static_cast<float>(AdvertisementManager::BannerHeight()));
    } else {
        AdsManagerDebug("[Banner] Hidden");
        OnBannerNotDisplayed.Invoke();
        Menus::SafeArea::AdsHeightChanged(0.0f);
    }
}

// The flag is stored before the event, so a listener that calls ShowInterstitial from
// OnInterstitialAvailable passes the availability check. It starts out false, so nothing is
// announced until an ad first becomes available.
void Advertisement::PublishInterstitial(bool available) {
    if (available == isInterstitialAvailable) return;
    isInterstitialAvailable = available;
    if (available) {
        AdsManagerDebug("[Interstitial] Available");
        OnInterstitialAvailable.Invoke();
    } else {
        AdsManagerDebug("[Interstitial] Not Available");
        OnInterstitialNotAvailable.Invoke();
    }
}

void Advertisement::PublishRewarded(bool available) {
    if (available == isRewardedVideoAvailable) return;
    isRewardedVideoAvailable = available;
    if (available) {
        AdsManagerDebug("[Rewarded] Available");
        OnRewardedVideoAvailable.Invoke();
    } else {
        AdsManagerDebug("[Rewarded] Not Available");
        OnRewardedVideoNotAvailable.Invoke();
    }
}

// Needs both a spell without touches on the game clock and showAdsEvery seconds since the last ad
// on the wall clock. The second test is the same pacing rule ShowInterstitial applies, which is
// why the request can be forced.
void Advertisement::UpdateAutoAds() {
    if (!autoAdsEnable || !autoAds || autoAdsDisplayed || !isInterstitialAvailable) return;
    if (!(GameNow() > autoAdsLastInteraction + static_cast<float>(autoAdsEvery))) return;
    if (!(AdsTime() > lastAdsAt + showAdsEvery)) return;
    // Set before the request because the callback may run inside ShowInterstitial; setting it
    // afterwards would leave it true and block later auto ads.
    autoAdsDisplayed = true;
    engine::Ref<Advertisement> self(this);
    ShowInterstitial(true, autoAdsPlacement, [self] {
        if (Advertisement* ads = self.Get()) {
            ads->autoAdsDisplayed = false;
            ads->autoAdsLastInteraction = ads->GameNow();
        }
    });
}

void Advertisement::ShowInterstitial(std::function<void()> callback) {
    ShowInterstitial(false, UNDEFINED_PLACEMENT, std::move(callback));
}

void Advertisement::ShowInterstitial(const std::string& placement, std::function<void()> callback) {
    ShowInterstitial(false, placement, std::move(callback));
}

void Advertisement::ShowInterstitial(bool force, const std::string& placement,
                                     std::function<void()> callback) {
    AdvertisementManager* sdk = Sdk();
    // With lastAdsAt at 100 and showAdsEvery at 30, a request at 130 is still held back and one at
    // 131 goes through.
    const bool paced = !force && AdsTime() <= lastAdsAt + showAdsEvery;
    if (debugNoAds || !isInterstitialAvailable || sdk == nullptr || paced) {
        // A request that is turned away answers at once, so a caller can hang its next step on the
        // callback whether or not an ad was shown.
        if (callback) callback();
        return;
    }
    AdsManagerDebug(fmt::format("[Interstitial] Show -> PLACEMENT {0}", placement));
    SendDesign("AdsEstimation:Interstitial:Show");
    SendDesign(fmt::format("AdsEstimation:Interstitial:Placement:{0}:Show", placement));

    auto request = std::make_shared<InterstitialRequest>();
    request->placement = placement;
    request->callback = std::move(callback);
    engine::Ref<Advertisement> self(this);
    sdk->ShowInterstitial([self, request](bool shown) {
        if (request->answered) return;
        request->answered = true;
        Advertisement* ads = self.Get();
        // The component is gone, but the caller still gets its answer; events, pacing and
        // statistics are skipped.
        if (ads == nullptr) {
            request->Call();
            return;
        }
        if (shown) {
            ads->InterstitialDone(request);
            return;
        }
        // Refused by the SDK: nothing was watched, so the pacing keeps its clock.
        ads->AdsManagerDebug(fmt::format("[Interstitial] Not Shown -> PLACEMENT {0}", request->placement));
        if (request->announced) ads->OnInterstitialHide.Invoke();
        request->Call();
        if (LoadingAdsBackground* background = ads->loadingAdsBackground.Get()) background->Deactivate();
    });
    // Deactivate has already run for this request, so raising the cover now would leave it up.
    if (request->answered) return;  // the SDK answered inside the call
    if (LoadingAdsBackground* background = loadingAdsBackground.Get()) {
        // If the cover runs this first, the caller moves on early. The SDK's later answer still
        // updates pacing and statistics but finds the callback empty.
        background->Activate([request] { request->Call(); });
    }
    // Set before the event, so that a refusal arriving while listeners run is still followed by
    // OnInterstitialHide.
    request->announced = true;
    OnInterstitialShow.Invoke();
}

// Pacing restarts before the caller runs, so an unforced interstitial requested from inside the
// callback is held back.
void Advertisement::InterstitialDone(const std::shared_ptr<InterstitialRequest>& request) {
    AdsManagerDebug(fmt::format("[Interstitial] Completed -> PLACEMENT {0}", request->placement));
    lastAdsAt = AdsTime();
    OnInterstitialHide.Invoke();
    request->Call();
    if (LoadingAdsBackground* background = loadingAdsBackground.Get()) background->Deactivate();
    SendDesign("AdsEstimation:Interstitial:Completed");
    SendDesign(fmt::format("AdsEstimation:Interstitial:Placement:{0}:Completed", request->placement));
}

void Advertisement::ProposeRewardedVideo(const std::string& placement) {
    AdsManagerDebug(fmt::format("[Rewarded] Propose -> PLACEMENT {0}", placement));
    SendDesign("AdsEstimation:Rewarded:Propose");
    SendDesign(fmt::format("AdsEstimation:Rewarded:Placement:{0}:Propose", placement));
}

void Advertisement::ShowRewardedVideo(std::function<void(bool)> callback) {
    ShowRewardedVideo(UNDEFINED_PLACEMENT, std::move(callback));
}

// With debugNoAds the reward is granted at once without a video, and this is tested before
// availability so that it works where no ad can load. Rewarded videos are not held back by
// showAdsEvery.
void Advertisement::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback) {
    if (debugNoAds) {
        if (callback) callback(true);
        return;
    }
    AdvertisementManager* sdk = Sdk();
    if (!isRewardedVideoAvailable || sdk == nullptr) {
        if (callback) callback(false);
        return;
    }
    AdsManagerDebug(fmt::format("[Rewarded] Show -> PLACEMENT {0}", placement));
    SendDesign("AdsEstimation:Rewarded:Show");
    SendDesign(fmt::format("AdsEstimation:Rewarded:Placement:{0}:Show", placement));

    auto request = std::make_shared<RewardedRequest>();
    request->placement = placement;
    request->callback = std::move(callback);
    engine::Ref<Advertisement> self(this);
    sdk->ShowRewardedVideo([self, request](bool rewarded) {
        if (request->answered) return;
        request->answered = true;
        if (Advertisement* ads = self.Get()) {
            ads->RewardedDone(request, rewarded);
        } else if (auto call = std::exchange(request->callback, {})) {
            call(rewarded);
        }
    });
    if (request->answered) return;
    // Closing the cover only hides it: the outcome still comes from the SDK, so a
    // reward earned after the player closed the cover is not lost.
    if (LoadingAdsBackground* background = loadingAdsBackground.Get()) background->Activate({});
    request->announced = true;
    OnRewardedShow.Invoke();
}

// OnRewardedHide goes out before the caller learns the outcome. An answer given inside the SDK
// call comes before the show was announced, so it raises no hide event.
void Advertisement::RewardedDone(const std::shared_ptr<RewardedRequest>& request, bool rewarded) {
    AdsManagerDebug(fmt::format("[Rewarded] {0} -> PLACEMENT {1}", rewarded ? "Completed" : "Cancelled",
                                request->placement));
    lastAdsAt = AdsTime();
    if (request->announced) OnRewardedHide.Invoke();
    if (auto call = std::exchange(request->callback, {})) call(rewarded);
    if (LoadingAdsBackground* background = loadingAdsBackground.Get()) background->Deactivate();
    const char* outcome = rewarded ? "Completed" : "Cancelled";
    SendDesign(fmt::format("AdsEstimation:Rewarded:{0}", outcome));
    SendDesign(fmt::format("AdsEstimation:Rewarded:Placement:{0}:{1}", request->placement, outcome));
}

// Turning auto ads on counts as a touch: switched on at game time 200 with autoAdsEvery at 30, no
// auto ad comes until after 230. Turning them off lets the screen sleep again in any case.
void Advertisement::SetAutoAds(bool value, const std::string& placement) {
    autoAdsPlacement = placement;
    autoAds = value;
    if (!value) {
        engine::ScreenSleep::SetNeverSleep(false);
        return;
    }
    autoAdsLastInteraction = GameNow();
    if (autoAdsForceNoSleep) engine::ScreenSleep::SetNeverSleep(true);
}

}  // namespace VelmoraTools::DulmoManager

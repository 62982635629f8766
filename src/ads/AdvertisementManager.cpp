/*
 * Carries banner, interstitial and rewarded requests to the mediation service and turns its
 * callbacks into one answer per full-screen request. Without an advertisement configuration,
 * requests end early with a warning. Banners asked for before the service is initialized wait in
 * _pendingBanners until OnUpdate sends them, and OnUpdate also starts the first ad loads.
 * Interstitials and rewarded videos share the time at which the last ad ended, which spaces out
 * the interstitials. Service callbacks hold a Ref to the manager and test it before use.
 */
#include "ads/AdvertisementManager.h"

#include <memory>
#include <utility>

#include "ads/AnalyticsFanOut.h"
#include "ads/SDKConfiguration.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "engine/platform/ServicesSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace DulmoSDK::Advertisement {

using engine::Services;

namespace {
constexpr int BANNER_BACKGROUND_SORTING_ORDER = 30000;

// The one answer of a show request.
struct ShowAnswer {
    explicit ShowAnswer(std::function<void(bool)> onDone) : onDone(std::move(onDone)) {}
    // Marks the request answered before running the callback, so a service event raised from
    // inside it is turned away by the answered checks.
    void Answer(bool result) {
        answered = true;
        if (auto call = std::exchange(onDone, {})) call(result);
    }
    std::function<void(bool)> onDone;
    bool answered = false;
};
}  // namespace

void AdvertisementManager::OnCreate() {
    CreateBannerBackground();
}

void AdvertisementManager::OnEnable() {
    // The mediation service's callbacks arrive from the services system's frame.
    engine::ServicesSystem::Of(GetWorld());
}

// Builds the strip once, outside any scene's lifetime, and leaves it inactive until OnBannerShown
// turns it on. Its height is read here, and is zero if there is no configuration yet.
void AdvertisementManager::CreateBannerBackground() {
    engine::World& world = GetWorld();
    engine::SceneObject& root = world.CreateObject("BannerBackground");
    world.DontDestroyOnLoad(root);
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::CanvasRenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(BANNER_BACKGROUND_SORTING_ORDER);
    canvas.SetOverrideSorting(true);
    engine::LayoutRect& rootRect = root.AddComponent<engine::LayoutRect>();
    rootRect.SetAnchorMin({0.0f, 0.0f});
    rootRect.SetAnchorMax({1.0f, 1.0f});
    rootRect.SetSizeDelta({0.0f, 0.0f});

    // A strip along the bottom edge as wide as the screen, as tall as the banner.
    engine::SceneObject& strip = world.CreateObject("Image", &root);
    engine::LayoutRect& rect = strip.AddComponent<engine::LayoutRect>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    const float height = static_cast<float>(BannerHeight());
    rect.SetSizeDelta({rect.SizeDelta().x, height});
    engine::Image& image = strip.AddComponent<engine::Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});

    root.SetActive(false);
    BannerBackground = &root;
    BannerBackroundImage = &image;
}

// Advertisement passes the same figure to the safe-area layout, so the strip and the space kept
// free for it agree.
int AdvertisementManager::BannerHeight() {
    const auto& configuration = SDKConfiguration::Advertisement();
    return configuration ? configuration->BannerHeight : 0;
}

bool AdvertisementManager::HasConfiguration(const char* missingText) const {
    if (SDKConfiguration::Advertisement()) return true;
    engine::Log::Warning(missingText);
    return false;
}

double AdvertisementManager::Now() const {
    return GetWorld().GetTime().RealTime();
}

void AdvertisementManager::Initialize() {
    if (!HasConfiguration()) return;
    Services::Ads().Initialize();
}

// Nothing is sent until the service is initialized. _loadsRequested limits the first loads to a
// single frame; after a failed show, the failure callback asks for the next load itself.
void AdvertisementManager::OnUpdate() {
    if (!SDKConfiguration::Advertisement() || !Services::Ads().IsInitialized()) return;
    if (!_loadsRequested) {
        _loadsRequested = true;
        Services::Ads().LoadInterstitial();
        Services::Ads().LoadRewarded();
    }
    if (!_pendingBanners.empty()) ShowPendingBanners();
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
    RequestBanner({.onDone = std::move(onDone)});
}

void AdvertisementManager::ShowBanner(const engine::Color& bannerColor, std::function<void()> onDone) {
    RequestBanner({.onDone = std::move(onDone), .tinted = true, .color = bannerColor});
}

// Without a configuration onDone still runs, although no banner appears, so a waiting caller is
// not left hanging. A new request joins the queue before it is flushed, which keeps it behind the
// ones already waiting.
void AdvertisementManager::RequestBanner(BannerRequest request) {
    if (!HasConfiguration()) {
        if (request.onDone) request.onDone();
        return;
    }
    _pendingBanners.push_back(std::move(request));
    if (Services::Ads().IsInitialized()) ShowPendingBanners();
}

void AdvertisementManager::ShowPendingBanners() {
    std::vector<BannerRequest> requests;
    // The queue is taken out before the loop, because a callback that runs inside ShowBanner may
    // request another banner and would otherwise grow the vector being walked.
    requests.swap(_pendingBanners);
    for (BannerRequest& request : requests) {
        engine::Ref<AdvertisementManager> self(this);
        Services::Ads().ShowBanner([self, request = std::move(request)](bool shown) {
            if (!shown) return;
            if (AdvertisementManager* manager = self.Get()) manager->OnBannerShown(request);
        });
    }
}

// An untinted request leaves the strip in the colour the last tinted one gave it, or black if
// there was none.
void AdvertisementManager::OnBannerShown(const BannerRequest& request) {
    _bannerDisplayed = true;
    Analytics::AnalyticsFanOut::Shared().BannerImpression();
    if (request.onDone) request.onDone();
    if (engine::Image* image = BannerBackroundImage.Get(); image != nullptr && request.tinted) {
        image->SetColor(request.color);
    }
    if (engine::SceneObject* background = BannerBackground.Get()) background->SetActive(true);
}

void AdvertisementManager::HideBanner() {
    if (!HasConfiguration()) return;
    // A request still waiting for the service would bring the banner back after the hide.
    _pendingBanners.clear();
    Services::Ads().HideBanner();
    _bannerDisplayed = false;
    if (engine::SceneObject* background = BannerBackground.Get()) background->SetActive(false);
}

// _hasEnded tells "no ad yet" apart from an ad that ended at time zero, so the first interstitial
// is not delayed.
void AdvertisementManager::AdEnded() {
    _hasEnded = true;
    _lastAdEndedAt = Now();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
    // Refers to onDone itself, so it may be used only before onDone is moved into the ShowAnswer
    // below.
    const auto report = [&onDone](bool result) {
        if (onDone) onDone(result);
    };
    if (!HasConfiguration()) return report(false);
    const double delay = SDKConfiguration::Advertisement()->InterstitialDelay;
    // With a delay of 30 and an ad that ended at 100, a request at 129.9 is refused and one at 130
    // goes on. This also holds for requests that Advertisement forces, since the force flag is not
    // passed down.
    if (_hasEnded && Now() - _lastAdEndedAt < delay) return report(false);

    engine::Ref<AdvertisementManager> self(this);
    auto done = std::make_shared<ShowAnswer>(std::move(onDone));
    engine::AdShowCallbacks callbacks;
    // An interstitial closed before its end was still shown; false means it never was.
    callbacks.onClosed = [self, done](bool) {
        if (done->answered) return;
        // The end time is noted before the answer, so another interstitial requested from the
        // callback meets the delay.
        if (AdvertisementManager* manager = self.Get()) manager->AdEnded();
        done->Answer(true);
    };
    callbacks.onShowFailed = [done](const std::string& reason) {
        if (done->answered) return;
        engine::Log::Warning("[DulmoSDK] Interstitial not shown: {0}", reason);
        Services::Ads().LoadInterstitial();
        done->Answer(false);
    };
    Services::Ads().ShowInterstitial(std::move(callbacks));
}

// There is no delay check here, but a closed rewarded video does push back the next interstitial
// through AdEnded.
void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> onDone) {
    if (!HasConfiguration("Advertisement configuration no present")) {
        if (onDone) onDone(false);
        return;
    }
    engine::Ref<AdvertisementManager> self(this);
    auto done = std::make_shared<ShowAnswer>(std::move(onDone));
    // Shared because onRewarded sets it and onClosed reads it. A reward followed by a close with
    // completed false still answers false.
    auto rewarded = std::make_shared<bool>(false);
    engine::AdShowCallbacks callbacks;
    callbacks.onRewarded = [rewarded] { *rewarded = true; };
    // Whatever the mediation repeats or reorders, the first close or failure answers,
    // and only a video both rewarded and watched to its end earns the reward.
    callbacks.onClosed = [self, done, rewarded](bool completed) {
        if (done->answered) return;
        if (AdvertisementManager* manager = self.Get()) manager->AdEnded();
        done->Answer(*rewarded && completed);
    };
    callbacks.onShowFailed = [done](const std::string& reason) {
        if (done->answered) return;
        engine::Log::Warning("[DulmoSDK] Rewarded video not shown: {0}", reason);
        Services::Ads().LoadRewarded();
        done->Answer(false);
    };
    Services::Ads().ShowRewarded(std::move(callbacks));
}

// Reports only whether the service is ready. An interstitial can be available here and still be
// refused by the delay in ShowInterstitial.
bool AdvertisementManager::IsInterstitialAvailable() const {
    if (!HasConfiguration()) return false;
    return Services::Ads().IsInterstitialReady();
}

bool AdvertisementManager::IsRewardedVideoAvailable() const {
    if (!HasConfiguration()) return false;
    return Services::Ads().IsRewardedReady();
}

void AdvertisementManager::ShowTestSuite() {
    if (!HasConfiguration("Advertisement configuration no present")) return;
    // The mediation services used here have no test suite of their own.
    engine::Log::Info("[DulmoSDK] The ad mediation test suite is not available on this platform");
}

}  // namespace DulmoSDK::Advertisement

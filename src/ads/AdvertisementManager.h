#pragma once
// The SDK's ad manager, the back end the game's ad pacing calls: banner,
// interstitial and rewarded video over the platform's ad mediation service, with
// a banner background drawn behind the banner. An interstitial asked for within
// the configured delay after the previous ad ended reports false at once; one that
// showed reports true, closed early or not. A rewarded video reports true only when
// rewarded and watched to its end. Every show request reports back exactly once,
// whatever the mediation repeats. Without an ad configuration nothing is
// shown and each call logs it.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace DulmoSDK::Advertisement {

class AdvertisementManager : public engine::Component {
public:
    void Initialize();

    void ShowBanner(std::function<void()> onDone);
    void ShowBanner(const engine::Color& bannerColor, std::function<void()> onDone);
    void HideBanner();
    void ShowInterstitial(std::function<void(bool)> onDone);
    void ShowRewardedVideo(std::function<void(bool)> onDone);
    bool IsInterstitialAvailable() const;
    bool IsRewardedVideoAvailable() const;
    void ShowTestSuite();

    bool BannerDisplayed() const { return _bannerDisplayed; }
    // The configured banner height in pixels (0 without an ad configuration).
    static int BannerHeight();

    engine::Ref<engine::SceneObject> BannerBackground;
    engine::Ref<engine::Image> BannerBackroundImage;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    struct BannerRequest {
        std::function<void()> onDone;
        bool tinted = false;
        engine::Color color{1.0f};
    };

    bool HasConfiguration(const char* missingText = "Advertisement configuration not present") const;
    void CreateBannerBackground();
    void RequestBanner(BannerRequest request);
    void ShowPendingBanners();
    void OnBannerShown(const BannerRequest& request);
    void AdEnded();
    double Now() const;

    bool _bannerDisplayed = false;
    bool _loadsRequested = false;
    bool _hasEnded = false;
    double _lastAdEndedAt = 0.0;
    std::vector<BannerRequest> _pendingBanners;
};

}  // namespace DulmoSDK::Advertisement

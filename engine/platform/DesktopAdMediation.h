#pragma once
// Desktop simulation of the ad mediation service. Initialising and loading take a
// short real-time delay; a shown interstitial or rewarded video is a placeholder
// that stays on screen for a few seconds (the app draws it from ShowingFormat and
// ShowingRemaining) and then closes as watched; CloseAd closes it early, which
// earns no reward. After an ad closes the next one of its kind starts loading.
// Fill and failure rates (all loads filled, no failures by default) let tests and
// developers play a network that has no ad to give or fails to show one.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "engine/platform/AdFormat.h"
#include "engine/platform/AdMediation.h"

namespace engine {

class DesktopAdMediation : public AdMediation {
public:
    struct Timings {
        double initialize = 0.5;
        double load = 1.0;
        double interstitial = 3.0;
        double rewarded = 5.0;
    };

    struct Rates {
        double fill = 1.0;     // share of loads that end with an ad; the others try again
        double failure = 0.0;  // share of shows of a loaded ad that fail
        uint32_t seed = 1;
    };

    DesktopAdMediation() = default;
    explicit DesktopAdMediation(Timings timings) : m_timings(timings) {}

    void SetRates(const Rates& rates);

    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }

    void ShowBanner(std::function<void(bool shown)> onResult) override;
    void HideBanner() override;
    bool IsBannerShown() const override { return m_bannerShown; }

    void LoadInterstitial() override { Load(m_interstitial, AdFormat::Interstitial); }
    bool IsInterstitialReady() const override { return m_interstitial.ready; }
    void ShowInterstitial(AdShowCallbacks callbacks) override;

    void LoadRewarded() override { Load(m_rewarded, AdFormat::Rewarded); }
    bool IsRewardedReady() const override { return m_rewarded.ready; }
    void ShowRewarded(AdShowCallbacks callbacks) override;

    bool IsShowingAd() const override { return m_showing.has_value(); }
    void Update(double realSeconds) override;

    // The player closes the placeholder before its end.
    void CloseAd();
    // The back button (Escape on desktop): closes a showing ad like its close button
    // and returns true; false when no ad shows, so the caller goes back as usual.
    bool HandleBack();
    std::optional<AdFormat> ShowingFormat() const;
    double ShowingRemaining() const;

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        double readyAt = 0.0;
    };
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        double endsAt = 0.0;
        AdShowCallbacks callbacks;
    };

    void Load(Slot& slot, AdFormat format);
    void Show(Slot& slot, AdFormat format, double duration, AdShowCallbacks callbacks);
    void Close(bool completed);
    void Post(std::function<void()> callback);

    Timings m_timings;
    Rates m_rates;
    Random m_random{1};
    double m_clock = 0.0;
    bool m_initializing = false;
    bool m_initialized = false;
    double m_initializedAt = 0.0;
    bool m_bannerShown = false;
    Slot m_interstitial;
    Slot m_rewarded;
    std::optional<Showing> m_showing;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace engine

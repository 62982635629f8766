#pragma once
// Test backend: records each call by name, answers with settable state, and keeps
// the callbacks of the last show so a test can play the ad's outcome itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"

namespace engine {

class RecordingAdMediation : public AdMediation {
public:
    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void ShowBanner(std::function<void(bool shown)> onResult) override;
    void HideBanner() override;
    bool IsBannerShown() const override { return m_bannerShown; }
    void LoadInterstitial() override { m_calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return m_interstitialReady; }
    void ShowInterstitial(AdShowCallbacks callbacks) override;
    void LoadRewarded() override { m_calls.push_back("LoadRewarded"); }
    bool IsRewardedReady() const override { return m_rewardedReady; }
    void ShowRewarded(AdShowCallbacks callbacks) override;
    bool IsShowingAd() const override { return m_showing; }
    void Update(double) override {}

    void SetInitialized(bool initialized) { m_initialized = initialized; }
    void SetInterstitialReady(bool ready) { m_interstitialReady = ready; }
    void SetRewardedReady(bool ready) { m_rewardedReady = ready; }
    // The banner call's answer (true by default).
    void SetBannerResult(bool shown) { m_bannerResult = shown; }

    // Plays the outcome of the last show: onShown, onRewarded when `completed` for a
    // rewarded ad, then onClosed(completed).
    void FinishShow(bool completed);
    void FailShow(const std::string& reason);

    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
    AdShowCallbacks m_lastShow;
    bool m_lastShowRewarded = false;
    bool m_initialized = false;
    bool m_bannerShown = false;
    bool m_bannerResult = true;
    bool m_interstitialReady = false;
    bool m_rewardedReady = false;
    bool m_showing = false;
};

}  // namespace engine

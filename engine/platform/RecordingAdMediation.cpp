/*
 * Notes each call by name and stores a show's callbacks without running them. The show stays open
 * until FinishShow or FailShow plays its outcome, and a second show before that replaces the
 * stored callbacks.
 */
#include "engine/platform/RecordingAdMediation.h"

#include <utility>

namespace engine {

void RecordingAdMediation::Initialize() {
    m_calls.push_back("Initialize");
    m_initialized = true;
}

void RecordingAdMediation::ShowBanner(std::function<void(bool shown)> onResult) {
    m_calls.push_back("ShowBanner");
    // The preset answer becomes the banner state before the callback runs, so the callback already
    // sees it.
    m_bannerShown = m_bannerResult;
    if (onResult) onResult(m_bannerResult);
}

void RecordingAdMediation::HideBanner() {
    m_calls.push_back("HideBanner");
    m_bannerShown = false;
}

void RecordingAdMediation::ShowInterstitial(AdShowCallbacks callbacks) {
    m_calls.push_back("ShowInterstitial");
    m_lastShow = std::move(callbacks);
    m_lastShowRewarded = false;
    m_showing = true;
}

void RecordingAdMediation::ShowRewarded(AdShowCallbacks callbacks) {
    m_calls.push_back("ShowRewarded");
    m_lastShow = std::move(callbacks);
    m_lastShowRewarded = true;
    m_showing = true;
}

void RecordingAdMediation::FinishShow(bool completed) {
    // Emptied before any callback runs: a callback may start a new show without losing its
    // callbacks, and finishing twice calls nothing the second time.
    AdShowCallbacks show = std::exchange(m_lastShow, {});
    m_showing = false;
    if (show.onShown) show.onShown();
    if (completed && m_lastShowRewarded && show.onRewarded) show.onRewarded();
    if (show.onClosed) show.onClosed(completed);
}

void RecordingAdMediation::FailShow(const std::string& reason) {
    AdShowCallbacks show = std::exchange(m_lastShow, {});
    m_showing = false;
    if (show.onShowFailed) show.onShowFailed(reason);
}

}  // namespace engine

/*
 * Simulates an ad service on a clock that only Update moves. Initialising, loading and showing
 * each store a deadline on that clock, and Update compares them with it. Initialize must come
 * before a load, a loaded slot serves one show, and closing an ad requests the next load. Results
 * are queued through Post and run at the end of Update, so no caller is called back from inside
 * its own request.
 */
#include "engine/platform/DesktopAdMediation.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
// Deadlines tolerate the rounding of summed frame times.
constexpr double TIME_TOLERANCE = 1e-9;
}  // namespace

void DesktopAdMediation::Initialize() {
    if (m_initializing || m_initialized) return;
    m_initializing = true;
    m_initializedAt = m_clock + m_timings.initialize;
    Log::Info("Ads (desktop): initialising");
}

// Reseeding restarts the draws, so the same seed and the same order of calls give the same fills
// and failures.
void DesktopAdMediation::SetRates(const Rates& rates) {
    m_rates = rates;
    m_random.Seed(rates.seed);
}

// Drops empty callbacks. A lambda wrapped around an empty callback is not itself empty, so code
// that wraps one tests it first.
void DesktopAdMediation::Post(std::function<void()> callback) {
    if (callback) m_pending.push_back(std::move(callback));
}

void DesktopAdMediation::ShowBanner(std::function<void(bool shown)> onResult) {
    if (!m_initialized) {
        Log::Warning("Ads (desktop): the banner cannot show before the service is initialised");
        if (onResult) Post([onResult] { onResult(false); });
        return;
    }
    if (!m_bannerShown) Log::Info("Ads (desktop): banner shown");
    m_bannerShown = true;
    if (onResult) Post([onResult] { onResult(true); });
}

void DesktopAdMediation::HideBanner() {
    if (m_bannerShown) Log::Info("Ads (desktop): banner hidden");
    m_bannerShown = false;
}

void DesktopAdMediation::Load(Slot& slot, AdFormat format) {
    if (!m_initializing && !m_initialized) {
        Log::Warning("Ads (desktop): Initialize before loading a {0} ad", ToString(format));
        return;
    }
    if (slot.ready || slot.loading) return;
    slot.loading = true;
    // Loading starts once the service is up.
    slot.readyAt = std::max(m_clock, m_initialized ? m_clock : m_initializedAt) + m_timings.load;
}

void DesktopAdMediation::ShowInterstitial(AdShowCallbacks callbacks) {
    Show(m_interstitial, AdFormat::Interstitial, m_timings.interstitial, std::move(callbacks));
}

void DesktopAdMediation::ShowRewarded(AdShowCallbacks callbacks) {
    Show(m_rewarded, AdFormat::Rewarded, m_timings.rewarded, std::move(callbacks));
}

void DesktopAdMediation::Show(Slot& slot, AdFormat format, double duration, AdShowCallbacks callbacks) {
    const char* reason = nullptr;
    if (m_showing) {
        reason = "another ad is on screen";
    } else if (!slot.ready) {
        reason = "no ad is loaded";
    } else if (m_rates.failure > 0.0 && m_random.Value() < m_rates.failure) {
        reason = "the ad failed to play";
        // The failed ad is used up. The flag must be cleared before Load, which returns at once
        // for a ready slot.
        slot.ready = false;
        Load(slot, format);
    }
    if (reason != nullptr) {
        Log::Warning("Ads (desktop): the {0} ad cannot show: {1}", ToString(format), reason);
        if (callbacks.onShowFailed) {
            auto onShowFailed = callbacks.onShowFailed;
            const std::string text = reason;
            Post([onShowFailed, text] { onShowFailed(text); });
        }
        return;
    }
    slot.ready = false;
    Log::Info("Ads (desktop): showing a placeholder {0} ad for {1} s", ToString(format), duration);
    // Post takes its own copy here, so this must precede the move of the callbacks on the next
    // line.
    Post(callbacks.onShown);
    m_showing = Showing{format, m_clock + duration, std::move(callbacks)};
}

void DesktopAdMediation::Close(bool completed) {
    if (!m_showing) return;
    Showing showing = std::move(*m_showing);
    // Cleared before anything is posted, so a second close finds no ad and cannot report twice.
    m_showing.reset();
    Log::Info("Ads (desktop): {0} ad closed{1}", ToString(showing.format), completed ? "" : " early");
    // Queued ahead of onClosed because the queue runs in order; an ad closed early skips the
    // reward.
    if (completed && showing.format == AdFormat::Rewarded) Post(showing.callbacks.onRewarded);
    if (auto onClosed = showing.callbacks.onClosed) Post([onClosed, completed] { onClosed(completed); });
    Load(showing.format == AdFormat::Rewarded ? m_rewarded : m_interstitial, showing.format);
}

void DesktopAdMediation::CloseAd() {
    Close(false);
}

// Returns true when the press was used to close an ad; that counts as closing early, so no reward
// is given.
bool DesktopAdMediation::HandleBack() {
    if (!IsShowingAd()) return false;
    CloseAd();
    return true;
}

std::optional<AdFormat> DesktopAdMediation::ShowingFormat() const {
    return m_showing ? std::optional<AdFormat>(m_showing->format) : std::nullopt;
}

double DesktopAdMediation::ShowingRemaining() const {
    return m_showing ? std::max(0.0, m_showing->endsAt - m_clock) : 0.0;
}

void DesktopAdMediation::Update(double realSeconds) {
    // Negative time is ignored, so the clock never runs backwards.
    m_clock += std::max(0.0, realSeconds);
    if (m_initializing && m_clock + TIME_TOLERANCE >= m_initializedAt) {
        m_initializing = false;
        m_initialized = true;
        Log::Info("Ads (desktop): initialised");
    }
    for (Slot* slot : {&m_interstitial, &m_rewarded}) {
        if (slot->loading && m_clock + TIME_TOLERANCE >= slot->readyAt) {
            // With a fill rate of 0.25, a draw of 0.3 leaves the slot loading for another full
            // load time, while 0.2 fills it.
            if (m_rates.fill < 1.0 && !(m_random.Value() < m_rates.fill)) {
                slot->readyAt = m_clock + m_timings.load;  // no fill: the network is asked again
                continue;
            }
            slot->loading = false;
            slot->ready = true;
        }
    }
    // Runs before the queue is taken, so an ad that ends now reports its close in this same
    // update.
    if (m_showing && m_clock + TIME_TOLERANCE >= m_showing->endsAt) Close(true);

    // Callbacks may ask for more ads; what they post waits for the next update.
    std::vector<std::function<void()>> due = std::exchange(m_pending, {});
    for (auto& callback : due) callback();
}

}  // namespace engine

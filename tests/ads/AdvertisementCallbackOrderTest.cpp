/*
 * Checks that an ad request ends in one outcome and that only a video watched to its end pays out.
 * The first test replays random callback sequences through a scripted mediation and compares the
 * result with ExpectedReward, a small model of the rule. The others run the desktop's simulated
 * mediation in stepped world time, first with plain timings, then with missing and failing ads.
 * Seeds are fixed, so a failing request number can be found again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AdvertisementFixture.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/DesktopAdMediation.h"

namespace {

// A mediation that keeps the callbacks of the last show and lets the test play any
// sequence of them, repeated or out of order, as misbehaving networks do.
class ScrambledAdMediation : public engine::AdMediation {
public:
    // The random test draws 0 to 4 and casts it to a Step, so a new value here needs a wider range
    // there.
    enum class Step { Shown, Rewarded, ClosedCompleted, ClosedEarly, Failed };

    void Initialize() override { m_initialized = true; }
    bool IsInitialized() const override { return m_initialized; }
    void ShowBanner(std::function<void(bool)> onResult) override {
        if (onResult) onResult(true);
    }
    void HideBanner() override {}
    bool IsBannerShown() const override { return false; }
    void LoadInterstitial() override {}
    // Readiness never runs out, so thousands of requests can follow each other without loading in
    // between.
    bool IsInterstitialReady() const override { return true; }
    // Both kinds of show share one slot, so a new show replaces the callbacks of the last. If a
    // request never got here, Play would still call the older ones.
    void ShowInterstitial(engine::AdShowCallbacks callbacks) override { m_last = std::move(callbacks); }
    void LoadRewarded() override {}
    bool IsRewardedReady() const override { return true; }
    void ShowRewarded(engine::AdShowCallbacks callbacks) override { m_last = std::move(callbacks); }
    bool IsShowingAd() const override { return false; }
    void Update(double) override {}

    // Leaves the callbacks in place, so the same step can be played again and steps can follow a
    // close. A callback that was not given is passed over.
    void Play(Step step) const {
        switch (step) {
            case Step::Shown:
                if (m_last.onShown) m_last.onShown();
                break;
            case Step::Rewarded:
                if (m_last.onRewarded) m_last.onRewarded();
                break;
            case Step::ClosedCompleted:
                if (m_last.onClosed) m_last.onClosed(true);
                break;
            case Step::ClosedEarly:
                if (m_last.onClosed) m_last.onClosed(false);
                break;
            case Step::Failed:
                if (m_last.onShowFailed) m_last.onShowFailed("scrambled");
                break;
        }
    }

private:
    bool m_initialized = false;
    engine::AdShowCallbacks m_last;
};

using Step = ScrambledAdMediation::Step;

// Shown and Rewarded do not end a show; a sequence of those alone still needs a close or a
// failure.
bool IsTerminal(Step step) {
    return step == Step::ClosedCompleted || step == Step::ClosedEarly || step == Step::Failed;
}

// What the player must be told: the first close or failure decides, and only a video
// rewarded before it closed at its end earns the reward.
bool ExpectedReward(const std::vector<Step>& steps) {
    // Rewarded, ClosedCompleted, Failed gives true, as the close decides before the failure is
    // seen. ClosedCompleted, Rewarded gives false, as the reward comes too late.
    bool rewarded = false;
    for (Step step : steps) {
        if (step == Step::Rewarded) rewarded = true;
        if (step == Step::Failed) return false;
        if (step == Step::ClosedEarly) return false;
        if (step == Step::ClosedCompleted) return rewarded;
    }
    return false;
}

class AdvertisementCallbackOrderTest : public AdvertisementFixture {
protected:
    // Runs after the fixture's own constructor, so this mediation replaces any ads service set
    // there. `scrambled` is already built, since member initialisers run before this body.
    AdvertisementCallbackOrderTest() { engine::Services::SetAds(scrambled); }
    std::shared_ptr<ScrambledAdMediation> scrambled = std::make_shared<ScrambledAdMediation>();
};

// Each pass draws one to seven steps, starts a request, plays them all and checks the outcome
// before the next begins.
TEST_F(AdvertisementCallbackOrderTest, EveryRequestGetsItsOutcomeExactlyOnce) {
    Advertisement& ads = Ads();
    world.StepFixed();
    ASSERT_TRUE(ads.IsInterstitialAvailable());
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());

    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> stepOf(0, 4);
    std::uniform_int_distribution<int> lengthOf(1, 7);
    int rewardsGranted = 0;
    for (int request = 0; request < 10'000; ++request) {
        std::vector<Step> steps(static_cast<size_t>(lengthOf(random)));
        for (Step& step : steps) step = static_cast<Step>(stepOf(random));
        // A network ends every show eventually, at the latest after what was drawn.
        bool ends = false;
        for (Step step : steps) ends = ends || IsTerminal(step);
        // Without an ending the request would stay open and its missing outcome would look like an
        // error. This can make a sequence eight steps long.
        if (!ends) steps.push_back(random() % 2 == 0 ? Step::ClosedEarly : Step::Failed);
        // Sometimes the player closes the loading cover somewhere in between.
        const int coverClosedAt = static_cast<int>(random() % (steps.size() * 2));
        const bool rewardedRequest = random() % 3 != 0;
        SCOPED_TRACE(request);

        std::vector<bool> outcomes;
        int interstitialCalls = 0;
        if (rewardedRequest) {
            ads.ShowRewardedVideo("Scrambled", [&outcomes](bool rewarded) { outcomes.push_back(rewarded); });
        } else {
            ads.ShowInterstitial(true, "Scrambled", [&interstitialCalls] { ++interstitialCalls; });
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            // The index is drawn from twice the number of steps: with 4 steps it is 0 to 7, and 4
            // to 7 never match, so about half the requests leave the cover alone. Closing it is
            // not part of ExpectedReward and must not change the outcome.
            if (static_cast<int>(i) == coverClosedAt) background->ButtonClose();
            // Playing goes on past the first ending, which is what shows whether a late callback
            // reports a second time.
            scrambled->Play(steps[i]);
        }

        if (rewardedRequest) {
            // Stops the test unless there is exactly one entry, so outcomes[0] below is there to
            // read.
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0], ExpectedReward(steps));
            rewardsGranted += outcomes[0] ? 1 : 0;
        } else {
            ASSERT_EQ(interstitialCalls, 1);
        }
        // The cover must be gone after each request, whichever step ended it.
        EXPECT_FALSE(background->Owner().ActiveSelf());
    }
    // Shows that the draws did include rewarded videos; otherwise the comparisons could all have
    // been of false with false.
    EXPECT_GT(rewardsGranted, 0);
}

TEST(AdvertisementDesktopTest, SimulatedMediationRewardsOnlyAWatchedVideo) {
    AdsTestServices services;
    auto desktop = std::make_shared<engine::DesktopAdMediation>(engine::DesktopAdMediation::Timings{
        .initialize = 0.2, .load = 0.5, .interstitial = 1.0, .rewarded = 2.0});
    // Must follow the creation of `services`, whose constructor resets all services, and come
    // before the SDK is set up.
    engine::Services::SetAds(desktop);
    DulmoSDK::SDKConfiguration::SetAdvertisement(
        DulmoSDK::AdvertisementConfiguration{.BannerHeight = 120, .InterstitialDelay = 0});
    engine::World world;
    DulmoSDK::SDKSetup::SetupSDK(world);
    auto& ads = world.CreateObject("Advertisement").AddComponent<VelmoraTools::DulmoManager::Advertisement>();
    ads.showBannerAtStart = false;
    ads.Initialize();
    // Initialising takes 0.2 s and loading 0.5 s, so 1.5 s is ample for the first video.
    world.StepSeconds(1.5);
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());

    std::vector<bool> outcomes;
    ads.ShowRewardedVideo("Revive", [&outcomes](bool rewarded) { outcomes.push_back(rewarded); });
    // Longer than the 2 s video, so it plays to its end.
    world.StepSeconds(2.5);
    ASSERT_EQ(outcomes, (std::vector<bool>{true}));

    world.StepSeconds(1.0);  // the next one loads
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("Revive", [&outcomes](bool rewarded) { outcomes.push_back(rewarded); });
    // Only a quarter of the 2 s video has run when the player goes back.
    world.StepSeconds(0.5);
    EXPECT_TRUE(desktop->HandleBack());  // the player closes it early
    world.StepSeconds(0.5);
    // Holds the outcomes of both requests: the first video's reward, then false for the one cut
    // short.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

TEST(AdvertisementDesktopTest, RequestsOnAPoorNetworkEachGetOneOutcome) {
    AdsTestServices services;
    auto desktop = std::make_shared<engine::DesktopAdMediation>(engine::DesktopAdMediation::Timings{
        .initialize = 0.05, .load = 0.05, .interstitial = 0.1, .rewarded = 0.2});
    // Loads can come back empty and shows can fail; the fixed seed repeats the same run of luck.
    desktop->SetRates({.fill = 0.6, .failure = 0.3, .seed = 7});
    engine::Services::SetAds(desktop);
    DulmoSDK::SDKConfiguration::SetAdvertisement(
        DulmoSDK::AdvertisementConfiguration{.BannerHeight = 120, .InterstitialDelay = 0});
    engine::World world;
    DulmoSDK::SDKSetup::SetupSDK(world);
    auto& ads = world.CreateObject("Advertisement").AddComponent<VelmoraTools::DulmoManager::Advertisement>();
    ads.showBannerAtStart = false;
    ads.Initialize();

    std::mt19937 player(99u);
    int watched = 0;
    int failed = 0;
    int closedEarly = 0;
    for (int request = 0; request < 1'000; ++request) {
        SCOPED_TRACE(request);
        // A load may find nothing, so give later ones up to 600 frames and go on as soon as a
        // video is ready.
        for (int frame = 0; frame < 600 && !ads.IsRewardedVideoAvailable(); ++frame) world.StepFixed();
        ASSERT_TRUE(ads.IsRewardedVideoAvailable());
        std::vector<bool> outcomes;
        ads.ShowRewardedVideo("Poor", [&outcomes](bool rewarded) { outcomes.push_back(rewarded); });
        // The failure shows only once the service delivers it, so look a frame later.
        world.StepFixed();
        // A reward already delivered also proves that the video was shown, even if it is no longer
        // on screen.
        const bool shown = desktop->IsShowingAd() || (outcomes.size() == 1 && outcomes[0]);
        // About one request in three is closed by the player, at frame 0 to 9; -1 never equals a
        // frame, so the rest run on.
        const int closeAtFrame = player() % 3 == 0 ? static_cast<int>(player() % 10) : -1;
        for (int frame = 0; frame < 600 && outcomes.empty(); ++frame) {
            if (frame == closeAtFrame) desktop->HandleBack();
            world.StepFixed();
        }
        world.StepFixed(3);  // nothing arrives late
        ASSERT_EQ(outcomes.size(), 1u);
        // Treats every planned close of a shown video as early, so the 0.2 s video must outlast
        // the latest close at frame 9. Shorten one and the other has to follow.
        const bool early = shown && closeAtFrame >= 0;
        EXPECT_EQ(outcomes[0], shown && !early);
        watched += outcomes[0] ? 1 : 0;
        failed += shown ? 0 : 1;
        closedEarly += early ? 1 : 0;
    }
    // Each kind of ending must have come up at least once, or the checks above would have left a
    // path untried.
    EXPECT_GT(watched, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(closedEarly, 0);
}

}  // namespace

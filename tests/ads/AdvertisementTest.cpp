/*
 * Exercises the game's advertisement layer on top of the SDK: when an ad may show, what its
 * callback reports, and which events, cover and banner changes go with it. Two clocks are
 * involved. The fixture's `now` drives the pacing between ads, while the world's game clock drives
 * inactivity, banner delays and retries, so a test can move one and hold the other. An accepted ad
 * stays open until the test ends it through the mediation. Table tests reuse one Advertisement for
 * their rows, so they compare call counts before and after instead of totals.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "AdvertisementFixture.h"
#include "LogCapture.h"
#include "engine/Application.h"
#include "foundation/BuildSetting.h"

namespace {

using Names = std::vector<std::string>;

class AdvertisementTest : public AdvertisementFixture {};

// One row of the pacing table. The seconds are added to LastAdsAt() to place the wall clock, and
// noAds is copied into debugNoAds.
struct InterstitialCase {
    const char* name;
    int secondsSinceLastAd;
    bool force;
    bool available;
    bool noAds;
    bool shown;
};

// The cooldown has to be exceeded, not just reached: 30 seconds is refused and 31 is shown.
// Forcing skips the cooldown, but neither a missing ad nor the ads-off flag. The fixture sets the
// SDK's own delay to 0, so the bound seen here belongs to Advertisement.
TEST_F(AdvertisementTest, InterstitialPacingTable) {
    const InterstitialCase cases[] = {
        {"just after the start", 0, false, true, false, false},
        {"exactly the cooldown", 30, false, true, false, false},
        {"one second past it", 31, false, true, false, true},
        {"forced within the cooldown", 5, true, true, false, true},
        {"forced but none loaded", 5, true, false, false, false},
        {"forced with ads off", 40, true, true, true, false},
        {"past it but none loaded", 40, false, false, false, false},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Advertisement& ads = Ads();
        ads.debugNoAds = c.noAds;
        SetAvailable(c.available, false);
        // Read anew for each row, because a shown ad in an earlier row has moved it. The third row
        // ends its ad at start + 31 + 4, and the fourth places its 5 seconds after that moment.
        const int64_t start = ads.LastAdsAt();
        now = start + c.secondsSinceLastAd;
        const int showsBefore = SdkCalls("ShowInterstitial");
        int called = 0;
        ads.ShowInterstitial(c.force, "Shop", [&called] { ++called; });
        EXPECT_EQ(SdkCalls("ShowInterstitial") - showsBefore, c.shown ? 1 : 0);
        // A shown ad holds the callback back until it ends. A refused one has already run it
        // inside ShowInterstitial, since nothing else happens before the count is checked.
        if (c.shown) {
            EXPECT_EQ(called, 0);
            // Separates the start of the ad from its end. Without these four seconds the next
            // check could not tell which of the two restarts the pacing.
            now += 4;
            mediation->FinishShow(true);
            EXPECT_EQ(ads.LastAdsAt(), now) << "the end of an ad restarts the pacing";
        } else {
            EXPECT_EQ(ads.LastAdsAt(), start);
        }
        EXPECT_EQ(called, 1) << "the callback runs once, shown or not";
    }
}

TEST_F(AdvertisementTest, ShownInterstitialReportsItsStepsAndCoversTheScreen) {
    Advertisement& ads = Ads();
    ads.debugEnableLog = true;
    SetAvailable(true, false);
    int shows = 0;
    int hides = 0;
    ads.OnInterstitialShow.Add([&shows] { ++shows; });
    ads.OnInterstitialHide.Add([&hides] { ++hides; });
    now += 31;
    // Created after the setup steps, so the lines compared below come from this one interstitial.
    LogCapture log;
    int called = 0;
    ads.ShowInterstitial("Menu", [&called] { ++called; });
    // The show event and the cover come before ShowInterstitial returns, not when the ad ends.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(background->Owner().ActiveSelf());
    mediation->FinishShow(false);  // closed early is still an ad shown
    EXPECT_EQ(called, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(background->Owner().ActiveSelf());
    // Each step is sent twice, first in general and then with its placement. An ad closed early is
    // reported as Completed here, unlike a rewarded video, which reports Cancelled.
    EXPECT_EQ(AdEvents(),
              (Names{"AdsEstimation:Interstitial:Show", "AdsEstimation:Interstitial:Placement:Menu:Show",
                     "AdsEstimation:Interstitial:Completed",
                     "AdsEstimation:Interstitial:Placement:Menu:Completed"}));
    Names lines;
    // Keeps just the lines that start with the advertisement prefix, so log output from elsewhere
    // does not disturb the comparison.
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.text.rfind(Advertisement::LOG_PREFIX, 0) == 0) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (Names{"[EasyDulmoAdvertisement] [Interstitial] Show -> PLACEMENT Menu",
                            "[EasyDulmoAdvertisement] [Interstitial] Completed -> PLACEMENT Menu"}));
}

TEST_F(AdvertisementTest, ClosingTheCoverOfAnInterstitialContinuesAtOnceAndOnlyOnce) {
    Advertisement& ads = Ads();
    SetAvailable(true, false);
    now += 31;
    int called = 0;
    ads.ShowInterstitial("Menu", [&called] { ++called; });
    // Closing the cover runs the pending callback while the mediation still has the ad open. The
    // later FinishShow must not run it again, or the game would continue twice.
    background->ButtonClose();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(background->Owner().ActiveSelf());
    mediation->FinishShow(true);
    EXPECT_EQ(called, 1);
}

TEST_F(AdvertisementTest, RefusedInterstitialIsNeitherCompletedNorRestartsThePacing) {
    Advertisement& ads = Ads();
    SetAvailable(true, false);
    int hides = 0;
    ads.OnInterstitialHide.Add([&hides] { ++hides; });
    now += 31;
    const int64_t start = ads.LastAdsAt();
    int called = 0;
    ads.ShowInterstitial("Menu", [&called] { ++called; });
    // A failed show still releases the game: the callback runs, the hide event fires and the cover
    // goes away. Only the Completed events and the restart of the pacing are left out.
    mediation->FailShow("no fill");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ads.LastAdsAt(), start);
    EXPECT_FALSE(background->Owner().ActiveSelf());
    EXPECT_EQ(AdEvents(),
              (Names{"AdsEstimation:Interstitial:Show", "AdsEstimation:Interstitial:Placement:Menu:Show"}));
    // Nothing was watched, so the next one may show straight away.
    ads.ShowInterstitial("Menu", [&called] { ++called; });
    // `now` has not moved since the failure, so the second request passes on the same 31 seconds
    // as the first.
    EXPECT_EQ(SdkCalls("ShowInterstitial"), 2);
}

struct AutoAdsCase {
    const char* name;
    double idleSeconds;  // game clock since auto ads were switched on
    int secondsSinceLastAd;
    bool shown;
};

// Both conditions are needed, and the first two rows each miss one. With 29.9 idle seconds the 31
// seconds of pacing do not help; with 30.5 idle seconds a pacing of exactly 30 still holds the ad
// back.
TEST_F(AdvertisementTest, AutoAdsNeedInactivityAndPacing) {
    const AutoAdsCase cases[] = {
        {"idle just short of the bound", 29.9, 31, false},
        {"paced exactly at the bound", 30.5, 30, false},
        {"both past their bound", 30.5, 31, true},
    };
    for (const AutoAdsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Advertisement& ads = Ads();
        ads.Initialize();  // restarts the pacing for each row
        SetAvailable(true, false);
        ads.SetAutoAds(true, "Idle");
        const double switchedOnAt = world.GetTime().GameTime();
        const int showsBefore = SdkCalls("ShowInterstitial");
        // The wall clock is set once and stands still while the frames run, so the pacing is
        // constant within a row and only the idle time grows.
        now = ads.LastAdsAt() + c.secondsSinceLastAd;
        while (world.GetTime().GameTime() < switchedOnAt + c.idleSeconds) world.StepFixed();
        EXPECT_EQ(SdkCalls("ShowInterstitial") - showsBefore, c.shown ? 1 : 0);
        EXPECT_EQ(ads.AutoAdsDisplayed(), c.shown);
        if (c.shown) {
            // Two seconds pass with the ad open, so the check below shows that idle time restarts
            // when the ad ends and not when it began.
            world.StepSeconds(2.0);
            mediation->FinishShow(true);
            EXPECT_FALSE(ads.AutoAdsDisplayed());
            EXPECT_NEAR(ads.AutoAdsLastInteraction(), world.GetTime().GameTime(), 1e-3);
        }
        ads.SetAutoAds(false, "Idle");
    }
}

TEST_F(AdvertisementTest, TouchesAndFocusPostponeAutoAdsAndTheScreenStaysAwake) {
    Advertisement& ads = Ads();
    SetAvailable(true, false);
    ads.SetAutoAds(true, "Idle");
    EXPECT_EQ(ads.autoAdsPlacement, "Idle");
    EXPECT_TRUE(engine::ScreenSleep::NeverSleep());
    // Satisfies the pacing for the rest of the test, which leaves inactivity as the only thing
    // that can hold an ad back.
    now += 100;
    world.StepSeconds(20.0);
    VelmoraTools::TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Invoke({});
    EXPECT_NEAR(ads.AutoAdsLastInteraction(), world.GetTime().GameTime(), 1e-3);
    world.StepSeconds(20.0);
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyFocus(true);
    world.StepSeconds(20.0);
    // The game clock is 60 seconds on, yet no stretch reached the bound: 20 seconds to the touch,
    // 20 to the focus change, 20 since. Without the touch or the focus change one stretch would
    // have been 40 seconds. Eleven more make the last one 31, and the ad shows.
    EXPECT_EQ(SdkCalls("ShowInterstitial"), 0);
    world.StepSeconds(11.0);
    EXPECT_EQ(SdkCalls("ShowInterstitial"), 1);
    ads.SetAutoAds(false, "Idle");
    EXPECT_FALSE(engine::ScreenSleep::NeverSleep());
}

// `immediate` holds the results expected before ShowRewardedVideo returns. An empty list means
// that the callback is still waiting for the video.
struct RewardedCase {
    const char* name;
    bool available;
    bool noAds;
    int sdkShows;
    std::vector<bool> immediate;
};

// With ads off the player gets the reward although no video is loaded, so that flag is decided
// before availability. With ads on, a missing video reports false at once.
TEST_F(AdvertisementTest, RewardedAvailabilityTable) {
    const RewardedCase cases[] = {
        {"none loaded", false, false, 0, {false}},
        {"ads off: the reward without a video", false, true, 0, {true}},
        {"loaded: waits for the video", true, false, 1, {}},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Advertisement& ads = Ads();
        ads.debugNoAds = c.noAds;
        SetAvailable(false, c.available);
        const int showsBefore = SdkCalls("ShowRewarded");
        std::vector<bool> results;
        ads.ShowRewardedVideo("Revive", [&results](bool rewarded) { results.push_back(rewarded); });
        EXPECT_EQ(SdkCalls("ShowRewarded") - showsBefore, c.sdkShows);
        EXPECT_EQ(results, c.immediate);
        if (c.sdkShows > 0) {
            mediation->FinishShow(true);
            EXPECT_EQ(results, (std::vector<bool>{true}));
        }
    }
}

TEST_F(AdvertisementTest, RewardedVideoReportsItsOutcomeAndRestartsThePacing) {
    Advertisement& ads = Ads();
    SetAvailable(false, true);
    int shows = 0;
    int hides = 0;
    ads.OnRewardedShow.Add([&shows] { ++shows; });
    ads.OnRewardedHide.Add([&hides] { ++hides; });
    ads.ProposeRewardedVideo("Revive");
    std::vector<bool> results;
    ads.ShowRewardedVideo("Revive", [&results](bool rewarded) { results.push_back(rewarded); });
    now += 7;
    mediation->FinishShow(false);
    // Requested with no time passed since the previous video ended, so rewarded videos are not
    // held back by the pacing. It names no placement, which the events report as Undefined.
    ads.ShowRewardedVideo([&results](bool rewarded) { results.push_back(rewarded); });
    mediation->FinishShow(true);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(ads.LastAdsAt(), now);
    EXPECT_EQ(
        AdEvents(),
        (Names{"AdsEstimation:Rewarded:Propose", "AdsEstimation:Rewarded:Placement:Revive:Propose",
               "AdsEstimation:Rewarded:Show", "AdsEstimation:Rewarded:Placement:Revive:Show",
               "AdsEstimation:Rewarded:Cancelled", "AdsEstimation:Rewarded:Placement:Revive:Cancelled",
               "AdsEstimation:Rewarded:Show", "AdsEstimation:Rewarded:Placement:Undefined:Show",
               "AdsEstimation:Rewarded:Completed", "AdsEstimation:Rewarded:Placement:Undefined:Completed"}));
    // With sendEvent off the proposal adds nothing: the count stays at the ten events listed
    // above.
    ads.sendEvent = false;
    ads.ProposeRewardedVideo("Revive");
    EXPECT_EQ(AdEvents().size(), 10u);
}

TEST_F(AdvertisementTest, ClosingTheCoverKeepsARewardEarnedAfterwards) {
    Advertisement& ads = Ads();
    SetAvailable(false, true);
    std::vector<bool> results;
    ads.ShowRewardedVideo("Revive", [&results](bool rewarded) { results.push_back(rewarded); });
    EXPECT_TRUE(background->Owner().ActiveSelf());
    // Unlike an interstitial, closing the cover here gives no result yet. Whether the reward was
    // earned is known only when the video ends, and reporting false now would lose it.
    background->ButtonClose();
    EXPECT_FALSE(background->Owner().ActiveSelf());
    EXPECT_TRUE(results.empty());
    mediation->FinishShow(true);
    EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(AdvertisementTest, BannerIsPublishedNextFrameWithItsHeight) {
    Advertisement& ads = Ads();
    int displayed = 0;
    int hidden = 0;
    ads.OnBannerDisplayed.Add([&displayed] { ++displayed; });
    ads.OnBannerNotDisplayed.Add([&hidden] { ++hidden; });
    ads.ShowBanner(false);
    // The request is noted at once, but the displayed state, the event and the safe area height
    // follow on the next frame. The 120 is the banner height from the fixture's SDK configuration.
    EXPECT_TRUE(ads.BannerRequested());
    EXPECT_FALSE(ads.IsBannerDisplayed());
    EXPECT_EQ(VelmoraTools::Menus::SafeArea::AdsHeight(), 0.0f);
    world.StepFixed();
    EXPECT_TRUE(ads.IsBannerDisplayed());
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(VelmoraTools::Menus::SafeArea::AdsHeight(), 120.0f);
    ads.HideBanner();
    // The repeated hide is ignored: one SDK call, one event and one notification are expected
    // further down.
    ads.HideBanner();
    world.StepFixed(2);
    EXPECT_FALSE(ads.IsBannerDisplayed());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(VelmoraTools::Menus::SafeArea::AdsHeight(), 0.0f);
    EXPECT_EQ(SdkCalls("HideBanner"), 1);
    EXPECT_EQ(AdEvents(), (Names{"AdsEstimation:Banner:Show", "AdsEstimation:Banner:Hide"}));
}

TEST_F(AdvertisementTest, TwoBannerRequestsInOneFrameAreCountedOnce) {
    Advertisement& ads = Ads();
    ads.ShowBanner(false);
    // The first request has not been published yet, so it is the pending request, not the
    // displayed state, that drops this one.
    ads.ShowBanner(false);
    EXPECT_EQ(SdkCalls("ShowBanner"), 1);
    EXPECT_EQ(AdEvents(), (Names{"AdsEstimation:Banner:Show"}));
    ads.ShowBanner(true);  // forced: asks again, not counted
    EXPECT_EQ(SdkCalls("ShowBanner"), 2);
    EXPECT_EQ(AdEvents().size(), 1u);
}

// The bound limits the re-requests and not the first request, hence 1 + retries calls to the SDK.
// Zero means a single attempt and infinity means no bound. The retry count starts over with each
// ShowBannerRetryAuto, as the rows share one Advertisement.
TEST_F(AdvertisementTest, BannerRetryBoundCountsReRequests) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float max;
        int retries;
    } cases[] = {{0.0f, 0}, {1.0f, 1}, {3.0f, 3}, {infinity, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        Advertisement& ads = Ads();
        ads.showBannerRetryMax = c.max;
        ads.ShowBannerRetryAuto(5.0f);
        // The banner keeps going away (a network without fill), so every re-request asks the SDK.
        const int showsBefore = SdkCalls("ShowBanner");
        // Runs for 96 seconds: the first request comes at 5, then one every 15 seconds at 20, 35,
        // 50, 65, 80 and 95. That is where the 6 of the unbounded row comes from; changing either
        // interval means changing both.
        for (int second = 0; second < 5 + 15 * 6 + 1; ++second) {
            world.StepSeconds(1.0);
            ads.HideBanner();
        }
        EXPECT_EQ(ads.BannerRetries(), c.retries);
        EXPECT_EQ(SdkCalls("ShowBanner") - showsBefore, 1 + c.retries);
    }
}

TEST_F(AdvertisementTest, InitializeRequestsTheBannerAfterItsDelay) {
    // Set through the fixture's pointer because the first Ads() call runs Initialize, which reads
    // the flag.
    ads->showBannerAtStart = true;
    Advertisement& ads = Ads();
    // Initialize starts the pacing at the current time, so the first interstitial has to wait out
    // the cooldown as well.
    EXPECT_EQ(ads.LastAdsAt(), now);
    EXPECT_EQ(ads.LoadingBackground(), background);
    world.StepSeconds(4.9);
    EXPECT_EQ(SdkCalls("ShowBanner"), 0);
    world.StepSeconds(0.2);
    EXPECT_EQ(SdkCalls("ShowBanner"), 1);
}

TEST(AdvertisementBuildTypeTest, BuildTypeSetsTheDebugFlags) {
    const struct {
        VelmoraTools::BuildTypes type;
        bool log;
        bool noAds;
    } cases[] = {{VelmoraTools::BuildTypes::Development, true, false},
                 {VelmoraTools::BuildTypes::UA, false, true},
                 {VelmoraTools::BuildTypes::SoftLaunch, false, false},
                 {VelmoraTools::BuildTypes::Launch, false, false}};
    VelmoraTools::BuildSetting* shipped = VelmoraTools::BuildSetting::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        VelmoraTools::BuildSetting setting;
        setting.buildType = c.type;
        setting.Initialize();
        // Has to come before the component is added: the flags are checked right after
        // AddComponent, with no Initialize call on the advertisement.
        engine::World world;
        auto& created = world.CreateObject("Ads").AddComponent<VelmoraTools::DulmoManager::Advertisement>();
        EXPECT_EQ(created.debugEnableLog, c.log);
        EXPECT_EQ(created.DebugNoAds(), c.noAds);
    }
    // Initializes the setting that was current before the loop again, as the rows used local ones.
    if (shipped != nullptr) shipped->Initialize();
}

TEST_F(AdvertisementTest, UaBuildRequestsNoAdAndRewardsAtOnce) {
    Advertisement& ads = Ads();
    ads.debugNoAds = true;
    // Everything is loaded and the interstitial below is forced, so the ads-off flag alone can
    // keep the SDK from being asked.
    SetAvailable(true, true);
    std::vector<bool> results;
    int interstitials = 0;
    ads.ShowBanner(false);
    ads.ShowInterstitial(true, "Menu", [&interstitials] { ++interstitials; });
    ads.ShowRewardedVideo("Revive", [&results](bool rewarded) { results.push_back(rewarded); });
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(SdkCalls("ShowBanner") + SdkCalls("ShowInterstitial") + SdkCalls("ShowRewarded"), 0);
}

}  // namespace

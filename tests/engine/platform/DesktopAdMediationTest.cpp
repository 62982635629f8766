/*
 * Steps a headless world in fixed 0.1 s frames to check when the desktop ad simulation
 * initialises, loads, shows and closes ads, and in which order it reports back. The fixture
 * installs the mediation in the services before it asks for the services system. Each test then
 * makes its requests and steps the world, because answers arrive on a later frame and not inside
 * the request. The callbacks append words to one shared list, so a single comparison covers both
 * which events came and their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"
#include "engine/platform/ServicesSystem.h"

namespace {

using engine::DesktopAdMediation;

// The simulation runs on the world's frames through the services system.
class DesktopAdMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::SetAds(ads);
        engine::ServicesSystem::Of(world);
    }
    void TearDown() override { engine::Services::Reset(); }

    engine::AdShowCallbacks Recorder() {
        return {.onShown = [this] { calls.push_back("shown"); },
                .onRewarded = [this] { calls.push_back("rewarded"); },
                .onClosed =
                    [this](bool completed) { calls.push_back(completed ? "closed:done" : "closed:early"); },
                .onShowFailed = [this](const std::string&) { calls.push_back("failed"); }};
    }

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 0.1, .headless = true}};
    // In seconds: 0.5 to initialise, 1.0 to load, 3.0 for an interstitial and 5.0 for a rewarded
    // video. The frame counts in the tests are these values divided by 0.1, so changing one means
    // changing the other.
    std::shared_ptr<DesktopAdMediation> ads =
        std::make_shared<DesktopAdMediation>(DesktopAdMediation::Timings{0.5, 1.0, 3.0, 5.0});
    std::vector<std::string> calls;
};

TEST_F(DesktopAdMediationTest, RewardedVideoReportsShownRewardedClosedInOrder) {
    ads->Initialize();
    ads->LoadRewarded();
    world.StepFixed(14);  // 1.4 s: initialised at 0.5, loaded at 1.5
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsRewardedReady());
    world.StepFixed(1);
    ASSERT_TRUE(ads->IsRewardedReady());

    ads->ShowRewarded(Recorder());
    EXPECT_TRUE(calls.empty());  // never from inside the call
    world.StepFixed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(ads->IsShowingAd());
    EXPECT_EQ(ads->ShowingFormat(), engine::AdFormat::Rewarded);

    world.StepFixed(48);  // 4.9 s of the 5 s placeholder
    EXPECT_EQ(calls.size(), 1u);
    // The frame that reported "shown" counts towards the video: 1 + 48 + 1 = 50 frames of 0.1 s
    // make 5.0 s.
    world.StepFixed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "rewarded", "closed:done"}));
    EXPECT_FALSE(ads->IsShowingAd());

    // The next one loads on its own.
    EXPECT_FALSE(ads->IsRewardedReady());
    world.StepFixed(10);
    EXPECT_TRUE(ads->IsRewardedReady());
}

TEST_F(DesktopAdMediationTest, ClosingEarlyEarnsNoReward) {
    ads->Initialize();
    ads->LoadRewarded();
    world.StepFixed(15);
    ads->ShowRewarded(Recorder());
    // Six frames in all, so the video is closed 0.6 s into its 5 s.
    world.StepFixed(5);
    ads->CloseAd();
    world.StepFixed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "closed:early"}));
}

TEST_F(DesktopAdMediationTest, InterstitialClosesWithoutRewardAndUnreadyShowFails) {
    ads->Initialize();
    ads->ShowInterstitial(Recorder());
    world.StepFixed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));

    calls.clear();
    ads->LoadInterstitial();
    world.StepFixed(15);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial(Recorder());
    ads->ShowRewarded(Recorder());  // one ad at a time
    world.StepFixed(31);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "failed", "closed:done"}));
}

TEST_F(DesktopAdMediationTest, BannerShowsOnceInitialised) {
    std::vector<bool> results;
    // Asked before initialisation, so the answer is false. It is final: the request is not kept
    // for later, or the results would hold a third entry.
    ads->ShowBanner([&](bool shown) { results.push_back(shown); });
    ads->Initialize();
    world.StepFixed(5);
    ads->ShowBanner([&](bool shown) { results.push_back(shown); });
    world.StepFixed(1);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ads->IsBannerShown());
    ads->HideBanner();
    EXPECT_FALSE(ads->IsBannerShown());
}

TEST_F(DesktopAdMediationTest, FillAndFailureRatesPlayAPoorNetwork) {
    ads->SetRates({.fill = 0.0, .failure = 0.0, .seed = 3});
    ads->Initialize();
    ads->LoadRewarded();
    // 10 s is far more than the 1.5 s that initialising and one load take.
    world.StepFixed(100);
    EXPECT_FALSE(ads->IsRewardedReady()) << "without fill the load keeps trying";

    ads->SetRates({.fill = 1.0, .failure = 1.0, .seed = 3});
    // No new load request is needed: the pending one picks up the changed fill rate within 1 s.
    world.StepFixed(10);
    ASSERT_TRUE(ads->IsRewardedReady());
    ads->ShowRewarded(Recorder());
    world.StepFixed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(ads->IsShowingAd());
    world.StepFixed(10);
    EXPECT_TRUE(ads->IsRewardedReady()) << "a failed ad is replaced";
}

}  // namespace

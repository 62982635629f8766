/*
 * Runs the SDK's advertisement manager against a recording mediation that notes its calls by name
 * and ends a show when the test calls FinishShow or FailShow. The fixture installs the mediation
 * and the configuration first, and Ads() sets the SDK up on first use, so a test can still replace
 * the configuration before that. Stepping the world supplies both the frames a waiting banner
 * needs and the seconds that the interstitial delay counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestServices.h"
#include "LogCapture.h"
#include "ads/AdvertisementManager.h"
#include "ads/SDKConfiguration.h"
#include "ads/SDKSetup.h"
#include "ads/VelmoraSDK.h"
#include "engine/World.h"
#include "engine/platform/RecordingAdMediation.h"

namespace {

using DulmoSDK::AdvertisementConfiguration;
using DulmoSDK::SDKConfiguration;
using DulmoSDK::VelmoraSDK;
using DulmoSDK::Advertisement::AdvertisementManager;
using Calls = std::vector<std::string>;

class AdvertisementManagerTest : public ::testing::Test {
protected:
    AdvertisementManagerTest() {
        engine::Services::SetAds(mediation);
        SDKConfiguration::SetAdvertisement(
            AdvertisementConfiguration{.BannerHeight = 120, .InterstitialDelay = 30});
    }
    // Setup happens on the first call rather than in the constructor, so whatever a test changes
    // before calling Ads() is what SetupSDK sees.
    AdvertisementManager& Ads() {
        if (VelmoraSDK::Advertisement() == nullptr) DulmoSDK::SDKSetup::SetupSDK(world);
        return *VelmoraSDK::Advertisement();
    }

    AdsTestServices services;
    std::shared_ptr<engine::RecordingAdMediation> mediation =
        std::make_shared<engine::RecordingAdMediation>();
    // Declared last and therefore destroyed first, while the services and the mediation are still
    // alive.
    engine::World world;
};

TEST_F(AdvertisementManagerTest, BannerWaitsForTheMediationAndShowsItsBackground) {
    AdvertisementManager& ads = Ads();
    mediation->SetInitialized(false);  // still starting up
    EXPECT_EQ(mediation->Calls(), (Calls{"Initialize"}));
    ASSERT_TRUE(ads.BannerBackground);
    EXPECT_FALSE(ads.BannerBackground.Get()->ActiveSelf());

    int done = 0;
    // The request is kept while the mediation starts up: three frames pass without the callback.
    // The first frame after SetInitialized(true) sends both loads and then the banner, and the
    // callback runs once.
    ads.ShowBanner(engine::Color{0.2f, 0.4f, 0.6f, 1.0f}, [&done] { ++done; });
    world.StepFixed(3);
    EXPECT_EQ(done, 0);
    mediation->SetInitialized(true);
    world.StepFixed();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mediation->Calls(), (Calls{"Initialize", "LoadInterstitial", "LoadRewarded", "ShowBanner"}));
    EXPECT_TRUE(ads.BannerDisplayed());
    EXPECT_TRUE(ads.BannerBackground.Get()->ActiveSelf());
    EXPECT_EQ(ads.BannerBackroundImage.Get()->Color(), (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    ASSERT_EQ(services.attribution->Events().size(), 1u);
    EXPECT_EQ(services.attribution->Events()[0].name, "BannerImpression");
    EXPECT_EQ(AdvertisementManager::BannerHeight(), 120);

    ads.HideBanner();
    EXPECT_FALSE(ads.BannerDisplayed());
    EXPECT_FALSE(ads.BannerBackground.Get()->ActiveSelf());
    EXPECT_EQ(mediation->Calls().back(), "HideBanner");
}

TEST_F(AdvertisementManagerTest, InterstitialsKeepTheirDelayAfterAnyAd) {
    AdvertisementManager& ads = Ads();
    std::vector<bool> results;
    const auto record = [&results](bool result) { results.push_back(result); };

    // Shown straight after setup, so the 30 seconds count from a previous ad and not from the
    // start of the SDK.
    ads.ShowInterstitial(record);
    mediation->FinishShow(true);
    world.StepSeconds(10.0);
    ads.ShowInterstitial(record);  // within the delay: refused at once, the mediation never asked
    world.StepSeconds(25.0);
    ads.ShowRewardedVideo(record);
    mediation->FinishShow(true);
    // Time is now 55 s: 55 since the interstitial but 20 since the rewarded video at 35 s, so only
    // the video can be the reason for the refusal. Eleven more seconds make it 31 and the next
    // request goes through.
    world.StepSeconds(20.0);
    ads.ShowInterstitial(record);  // the rewarded video restarted the delay
    world.StepSeconds(11.0);
    ads.ShowInterstitial(record);
    mediation->FailShow("no fill");

    // The last two results are both false for different reasons: one was refused by the delay, the
    // other reached the mediation and failed there. The call list tells them apart, with two
    // ShowInterstitial entries for four requests.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(mediation->Calls(), (Calls{"Initialize", "ShowInterstitial", "LoadInterstitial", "LoadRewarded",
                                         "ShowRewarded", "ShowInterstitial", "LoadInterstitial"}));
}

TEST_F(AdvertisementManagerTest, RewardedVideoReportsWhetherTheRewardWasEarned) {
    AdvertisementManager& ads = Ads();
    std::vector<bool> results;
    ads.ShowRewardedVideo([&results](bool rewarded) { results.push_back(rewarded); });
    mediation->FinishShow(false);  // closed early
    ads.ShowRewardedVideo([&results](bool rewarded) { results.push_back(rewarded); });
    mediation->FinishShow(true);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    // Availability is read through to the mediation at once; no frame is stepped between the
    // change and the check.
    mediation->SetInterstitialReady(true);
    mediation->SetRewardedReady(true);
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdvertisementManagerTest, WithoutConfigurationEveryCallLogsAndReportsAtOnce) {
    // Must come before the first Ads() call, because that call runs the setup.
    SDKConfiguration::SetAdvertisement(std::nullopt);
    // The mediation has an interstitial ready, so the unavailable answer below can only come from
    // the absent configuration.
    mediation->SetInterstitialReady(true);
    LogCapture log;
    AdvertisementManager& ads = Ads();
    int bannerDone = 0;
    std::vector<bool> results;
    ads.ShowBanner([&bannerDone] { ++bannerDone; });
    ads.ShowInterstitial([&results](bool shown) { results.push_back(shown); });
    ads.ShowRewardedVideo([&results](bool rewarded) { results.push_back(rewarded); });
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    ads.ShowTestSuite();
    world.StepFixed();

    EXPECT_EQ(bannerDone, 1);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_TRUE(mediation->Calls().empty());
    // Capture began before Ads(), so setup is covered too. The texts are compared word for word
    // and in order, which means that rewording a warning or adding one breaks this check.
    EXPECT_EQ(log.Warnings(),
              (Calls{"Advertisement configuration not present", "Advertisement configuration not present",
                     "Advertisement configuration not present", "Advertisement configuration no present",
                     "Advertisement configuration not present", "Advertisement configuration no present"}));
}

}  // namespace

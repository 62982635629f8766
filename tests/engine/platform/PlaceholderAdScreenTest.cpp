// The desktop ad simulation's placeholder: shown while an ad plays, counting down,
// closable early, and a banner strip while a banner is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/PlaceholderAdScreen.h"
#include "engine/platform/Services.h"
#include "engine/platform/ServicesSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Plain struct instead of a gtest fixture: each test builds one as a local, so the constructor
// does the set-up and the destructor resets the services even when an ASSERT returns early.
struct PlaceholderAdScreenFixture {
    // Short timings in seconds: 0.1 to initialise, 0.1 to load, 0.5 for an interstitial, 1.0 for a
    // rewarded video.
    std::shared_ptr<DesktopAdMediation> ads =
        std::make_shared<DesktopAdMediation>(DesktopAdMediation::Timings{0.1, 0.1, 0.5, 1.0});
    World world;
    PlaceholderAdScreen* screen = nullptr;
    std::vector<std::string> events;

    PlaceholderAdScreenFixture() {
        Services::SetAds(ads);
        ServicesSystem::Of(world);
        screen = &world.CreateObject("Ads").AddComponent<PlaceholderAdScreen>();
        ads->Initialize();
        // Covers the 0.1 s of initialisation, so tests can request a load at once.
        world.StepSeconds(0.2);
    }
    ~PlaceholderAdScreenFixture() { Services::Reset(); }

    AdShowCallbacks Callbacks() {
        AdShowCallbacks callbacks;
        callbacks.onShown = [this] { events.push_back("shown"); };
        callbacks.onRewarded = [this] { events.push_back("rewarded"); };
        callbacks.onClosed = [this](bool completed) {
            events.push_back(completed ? "closed" : "closed-early");
        };
        return callbacks;
    }
    // Looks the label up by name on each call, so the screen must have created it before this is
    // used.
    std::string Countdown() { return world.Find("Ad Countdown")->GetComponent<Text>()->GetText(); }
};

}  // namespace

TEST(PlaceholderAdScreenTest, ShownWhileARewardedVideoPlaysWithACountdown) {
    PlaceholderAdScreenFixture f;
    f.ads->LoadRewarded();
    f.world.StepSeconds(0.2);
    ASSERT_TRUE(f.ads->IsRewardedReady());
    EXPECT_FALSE(f.screen->IsAdPanelShown());
    f.ads->ShowRewarded(f.Callbacks());
    // Leaves a frame for the ad to start and one for the screen to follow it.
    f.world.StepFixed(2);
    EXPECT_TRUE(f.screen->IsAdPanelShown());
    // Slightly less than the full second is left by now, and it still reads as 1.
    EXPECT_EQ(f.Countdown(), "Reward in 1 s");
    f.world.StepSeconds(1.1);
    EXPECT_FALSE(f.screen->IsAdPanelShown());
    EXPECT_EQ(f.events, (std::vector<std::string>{"shown", "rewarded", "closed"}));
}

TEST(PlaceholderAdScreenTest, CloseButtonEndsAnAdEarlyAndTheBannerHasAStrip) {
    PlaceholderAdScreenFixture f;
    f.ads->LoadInterstitial();
    f.world.StepSeconds(0.2);
    f.ads->ShowInterstitial(f.Callbacks());
    f.world.StepFixed(2);
    ASSERT_TRUE(f.screen->IsAdPanelShown());
    // Ends the ad through the button and not through the mediation, so the click wiring is tested
    // too.
    f.world.Find("Ad Close")->GetComponent<Button>()->Click();
    f.world.StepFixed(2);
    EXPECT_FALSE(f.screen->IsAdPanelShown());
    EXPECT_EQ(f.events, (std::vector<std::string>{"shown", "closed-early"}));

    f.ads->ShowBanner([](bool) {});
    f.world.StepSeconds(0.2);
    EXPECT_TRUE(f.screen->IsBannerShown());
    f.ads->HideBanner();
    // The mediation drops the banner at once, but the strip is checked after the next frame.
    f.world.StepFixed(1);
    EXPECT_FALSE(f.screen->IsBannerShown());
}

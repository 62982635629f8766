#pragma once
// A world with the SDK over a recording mediation, a manual wall clock for the ad
// pacing, and the game's Advertisement on an object of its own (with an inactive
// loading cover under it). Ads() runs Initialize the first time.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AdsTestServices.h"
#include "ads/Advertisement.h"
#include "ads/LoadingAdsBackground.h"
#include "ads/SDKConfiguration.h"
#include "ads/SDKSetup.h"
#include "engine/World.h"
#include "engine/platform/RecordingAdMediation.h"
#include "engine/platform/ScreenSleep.h"
#include "input/TouchInputHandler.h"
#include "menus/SafeArea.h"

class AdvertisementFixture : public ::testing::Test {
protected:
    using Advertisement = VelmoraTools::DulmoManager::Advertisement;
    using LoadingAdsBackground = VelmoraTools::DulmoManager::LoadingAdsBackground;

    AdvertisementFixture() {
        engine::Services::SetAds(mediation);
        // The SDK's own delay is off so the game's pacing is what the tests see.
        DulmoSDK::SDKConfiguration::SetAdvertisement(
            DulmoSDK::AdvertisementConfiguration{.BannerHeight = 120, .InterstitialDelay = 0});
        Advertisement::SetClock([this] { return now; });
        VelmoraTools::Menus::SafeArea::AdsHeightChanged(0.0f);
        DulmoSDK::SDKSetup::SetupSDK(world);
        engine::SceneObject& host = world.CreateObject("Advertisement");
        engine::SceneObject& cover = world.CreateObject("LoadingAdsBackground", &host);
        background = &cover.AddComponent<LoadingAdsBackground>();
        cover.SetActive(false);
        ads = &host.AddComponent<Advertisement>();
        ads->showBannerAtStart = false;
    }
    ~AdvertisementFixture() override {
        Advertisement::SetClock({});
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::ScreenSleep::SetNeverSleep(false);
        VelmoraTools::Menus::SafeArea::AdsHeightChanged(0.0f);
    }

    Advertisement& Ads() {
        if (!initialized) {
            initialized = true;
            ads->Initialize();
        }
        return *ads;
    }
    // Availability reaches the pacing on the next frame.
    void SetAvailable(bool interstitial, bool rewarded) {
        mediation->SetInterstitialReady(interstitial);
        mediation->SetRewardedReady(rewarded);
        world.StepFixed();
    }
    // The pacing's wall clock and the game clock move on together.
    void Advance(int seconds) {
        now += seconds;
        world.StepSeconds(static_cast<double>(seconds));
    }
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> names;
        for (const std::string& name : services.Names()) {
            if (name.rfind("AdsEstimation:", 0) == 0) names.push_back(name);
        }
        return names;
    }
    int SdkCalls(const std::string& name) const {
        int count = 0;
        for (const std::string& call : mediation->Calls()) count += call == name ? 1 : 0;
        return count;
    }

    AdsTestServices services;
    std::shared_ptr<engine::RecordingAdMediation> mediation =
        std::make_shared<engine::RecordingAdMediation>();
    engine::World world;
    int64_t now = 1'700'000'000;
    Advertisement* ads = nullptr;
    LoadingAdsBackground* background = nullptr;
    bool initialized = false;
};

#pragma once
// The SDK's configuration constants. The ad part is read from the content file
// "data/DulmoSDK.json" ({"BannerHeight": 150, "InterstitialDelay": 30}); without
// that file the game runs without an ad configuration.
#include <optional>
#include <string>

#include "engine/Json.h"

namespace DulmoSDK {

struct AdvertisementConfiguration {
    int BannerHeight = 150;      // pixels
    int InterstitialDelay = 30;  // seconds between the end of one ad and the next interstitial
};
ENGINE_JSON_RECORD(AdvertisementConfiguration, BannerHeight, InterstitialDelay)

class SDKConfiguration {
public:
    static constexpr const char* FILE = "data/DulmoSDK.json";

    // Read from the content file on first use; a malformed file is logged and counts as absent.
    static const std::optional<AdvertisementConfiguration>& Advertisement();
    // Replaces what the file gave (tests, builds configured in code).
    static void SetAdvertisement(std::optional<AdvertisementConfiguration> configuration);
    // Reads the file again on next use.
    static void Reset();
};

}  // namespace DulmoSDK

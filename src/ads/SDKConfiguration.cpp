/*
 * Reads the ad configuration at most once and keeps the result, present or absent, in one static
 * record shared by the getter, the override and the reset.
 */
#include "ads/SDKConfiguration.h"

#include <filesystem>
#include <system_error>

#include "engine/Application.h"

namespace DulmoSDK {

namespace {
struct Loaded {
    bool read = false;
    std::optional<AdvertisementConfiguration> advertisement;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}
}  // namespace

const std::optional<AdvertisementConfiguration>& SDKConfiguration::Advertisement() {
    Loaded& loaded = State();
    if (!loaded.read) {
        // Set before the attempt, so an absent or malformed file is not tried again on each call.
        loaded.read = true;
        const std::string path = engine::Application::ContentPath(FILE);
        std::error_code error;
        // An absent file is a build without ads, not a fault.
        if (std::filesystem::exists(path, error)) {
            AdvertisementConfiguration configuration;
            if (engine::LoadJsonFile(path, configuration)) loaded.advertisement = configuration;
        }
    }
    return loaded.advertisement;
}

void SDKConfiguration::SetAdvertisement(std::optional<AdvertisementConfiguration> configuration) {
    // Marked as read so that even an empty configuration stands and the file is not consulted.
    State() = {.read = true, .advertisement = configuration};
}

void SDKConfiguration::Reset() {
    State() = {};
}

}  // namespace DulmoSDK

#pragma once
// Per-build settings (platform, build type, version and build number), authored as a
// JSON data asset and loaded once at start-up. The ad pacing reads BuildType().
#include <cstdint>
#include <string>

#include "engine/Json.h"
#include "foundation/SingletonAsset.h"
#include "foundation/SingletonAssetAttribute.h"

namespace VelmoraTools {

enum class Platforms : int32_t { iOs = 0, Android = 1 };
enum class BuildTypes : int32_t { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

class BuildSetting : public Core::DesignPatterns::SingletonAsset<BuildSetting> {
public:
    static constexpr Core::DesignPatterns::SingletonAssetAttribute SINGLETON_ASSET_ATTRIBUTE{"BuildSetting"};

    Platforms platform = Platforms::iOs;
    BuildTypes buildType = BuildTypes::Development;
    std::string versionNumber = "0.0.0";
    std::string buildNumber = "0";

    Platforms Platform() const { return platform; }
    BuildTypes BuildType() const { return buildType; }
    const std::string& VersionNumber() const { return versionNumber; }
    const std::string& BuildNumber() const { return buildNumber; }

    // The asset shipped with the game (content/data/BuildSetting.json).
    static std::string ShippedAssetPath();
    // Reads an asset file; a missing or malformed one is logged and gives false.
    static bool LoadFromFile(const std::string& path, BuildSetting& out);
};

ENGINE_JSON_RECORD(BuildSetting, platform, buildType, versionNumber, buildNumber)

}  // namespace VelmoraTools

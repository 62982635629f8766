#pragma once
// The build tooling's text form of BuildSetting: the same four values as names.
#include <string>

#include "engine/Json.h"

namespace VelmoraTools {

struct BuildSettingJSON {
    std::string platform = "iOs";
    std::string buildType = "Development";
    std::string versionNumber = "0.0.0";
    std::string buildNumber = "0";
};

ENGINE_JSON_RECORD(BuildSettingJSON, platform, buildType, versionNumber, buildNumber)

}  // namespace VelmoraTools

#include "foundation/BuildSetting.h"

namespace VelmoraTools {

#ifndef FREEFALL_SOURCE_DIR
#define FREEFALL_SOURCE_DIR "."
#endif

std::string BuildSetting::ShippedAssetPath() {
    return std::string(FREEFALL_SOURCE_DIR) + "/content/data/BuildSetting.json";
}

bool BuildSetting::LoadFromFile(const std::string& path, BuildSetting& out) {
    return engine::LoadJsonFile(path, out);
}

}  // namespace VelmoraTools

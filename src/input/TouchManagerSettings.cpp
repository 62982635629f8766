#include "input/TouchManagerSettings.h"

namespace VelmoraTools::TouchInput {

std::string TouchManagerSettings::ShippedAssetPath() {
    return std::string(FREEFALL_SOURCE_DIR) + "/content/data/TouchManagerSettings.json";
}

bool TouchManagerSettings::Load(const std::string& path, TouchManagerSettings& out) {
    return engine::LoadJsonFile(path, out);
}

}  // namespace VelmoraTools::TouchInput

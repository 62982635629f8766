/*
 * Finds the shipped asset through the application's content path and leaves reading into `out` to
 * the engine's JSON loader.
 */
#include "foundation/BuildSetting.h"

#include "engine/Application.h"

namespace VelmoraTools {

std::string BuildSetting::ShippedAssetPath() {
    return engine::Application::ContentPath("data/BuildSetting.json");
}

bool BuildSetting::LoadFromFile(const std::string& path, BuildSetting& out) {
    return engine::LoadJsonFile(path, out);
}

}  // namespace VelmoraTools

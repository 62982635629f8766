/*
 * Locates the shipped touch settings file under the content path and fills a settings record from
 * JSON, returning whether that worked.
 */
#include "input/TouchManagerSettings.h"

#include "engine/Application.h"

namespace VelmoraTools::TouchInput {

std::string TouchManagerSettings::ShippedAssetPath() {
    return engine::Application::ContentPath("data/TouchManagerSettings.json");
}

bool TouchManagerSettings::Load(const std::string& path, TouchManagerSettings& out) {
    return engine::LoadJsonFile(path, out);
}

}  // namespace VelmoraTools::TouchInput

#include "content/sky/SkyTuning.h"

#include "engine/Application.h"

namespace freefall {

std::string SkyTuning::ShippedPath() {
    return engine::Application::ContentPath("data/Sky.json");
}

SkyTuning SkyTuning::Load(const std::string& path) {
    SkyTuning tuning;
    engine::LoadJsonFile(path, tuning);
    return tuning;
}

}  // namespace freefall

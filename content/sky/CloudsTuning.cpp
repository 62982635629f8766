#include "content/sky/CloudsTuning.h"

#include "engine/Application.h"

namespace freefall {

std::string CloudsTuning::ShippedPath() {
    return engine::Application::ContentPath("data/Clouds.json");
}

CloudsTuning CloudsTuning::Load(const std::string& path) {
    CloudsTuning tuning;
    engine::LoadJsonFile(path, tuning);
    return tuning;
}

}  // namespace freefall

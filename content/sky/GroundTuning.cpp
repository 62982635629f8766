#include "content/sky/GroundTuning.h"

#include "engine/Application.h"

namespace freefall {

std::string GroundTuning::ShippedPath() {
    return engine::Application::ContentPath("data/Ground.json");
}

GroundTuning GroundTuning::Load(const std::string& path) {
    GroundTuning tuning;
    engine::LoadJsonFile(path, tuning);
    return tuning;
}

}  // namespace freefall

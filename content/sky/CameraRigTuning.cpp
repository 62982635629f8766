#include "content/sky/CameraRigTuning.h"

#include "engine/Application.h"

namespace freefall {

std::string CameraRigTuning::ShippedPath() {
    return engine::Application::ContentPath("data/CameraRig.json");
}

CameraRigTuning CameraRigTuning::Load(const std::string& path) {
    CameraRigTuning tuning;
    engine::LoadJsonFile(path, tuning);
    return tuning;
}

}  // namespace freefall

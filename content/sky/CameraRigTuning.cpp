/*
 * Resolves the shipped camera rig file and reads its tuning through the shared tuning-file
 * helpers.
 */
#include "content/sky/CameraRigTuning.h"

#include "content/sky/TuningFile.h"

namespace freefall {

std::string CameraRigTuning::ShippedPath() {
    return ShippedTuningPath("CameraRig.json");
}

CameraRigTuning CameraRigTuning::Load(const std::string& path) {
    return LoadTuningFile<CameraRigTuning>(path);
}

}  // namespace freefall

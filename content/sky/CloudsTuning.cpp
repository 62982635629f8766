/*
 * Resolves the shipped clouds file and reads its tuning through the shared tuning-file helpers.
 */
#include "content/sky/CloudsTuning.h"

#include "content/sky/TuningFile.h"

namespace freefall {

std::string CloudsTuning::ShippedPath() {
    return ShippedTuningPath("Clouds.json");
}

CloudsTuning CloudsTuning::Load(const std::string& path) {
    return LoadTuningFile<CloudsTuning>(path);
}

}  // namespace freefall

/*
 * Ties the ground's tuning record to its shipped Ground.json and to the shared tuning-file loader.
 */
#include "content/sky/GroundTuning.h"

#include "content/sky/TuningFile.h"

namespace freefall {

std::string GroundTuning::ShippedPath() {
    return ShippedTuningPath("Ground.json");
}

GroundTuning GroundTuning::Load(const std::string& path) {
    return LoadTuningFile<GroundTuning>(path);
}

}  // namespace freefall

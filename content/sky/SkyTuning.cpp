/*
 * Ties the sky's tuning record to its shipped Sky.json and the shared loader.
 */
#include "content/sky/SkyTuning.h"

#include "content/sky/TuningFile.h"

namespace freefall {

std::string SkyTuning::ShippedPath() {
    return ShippedTuningPath("Sky.json");
}

SkyTuning SkyTuning::Load(const std::string& path) {
    return LoadTuningFile<SkyTuning>(path);
}

}  // namespace freefall

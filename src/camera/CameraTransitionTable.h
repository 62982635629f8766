#pragma once
// The camera operator's transitions as a data asset: {"transitions": [transition, ...]},
// each as described in CameraTransition.h. A bad file logs one line naming the file and
// the member, and loads nothing.
#include <string>
#include <vector>

#include "camera/CameraTransition.h"
#include "engine/Json.h"

namespace freefall {

struct CameraTransitionTable {
    std::vector<CameraTransition> transitions;

    // The table shipped with the game (content/data/CameraTransitions.json).
    static std::string ShippedAssetPath();
    // A missing or malformed file is logged and leaves `out` unchanged.
    static bool Load(const std::string& path, CameraTransitionTable& out);
};

ENGINE_JSON_RECORD(CameraTransitionTable, transitions)

}  // namespace freefall

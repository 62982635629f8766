/*
 * Resolves the shipped table's content path and reads a transition table from a given JSON file
 * into `out`.
 */
#include "camera/CameraTransitionTable.h"

#include "engine/Application.h"

namespace freefall {

std::string CameraTransitionTable::ShippedAssetPath() {
    return engine::Application::ContentPath("data/CameraTransitions.json");
}

bool CameraTransitionTable::Load(const std::string& path, CameraTransitionTable& out) {
    return engine::LoadJsonFile(path, out);
}

}  // namespace freefall

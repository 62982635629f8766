#pragma once
// The land far below: a faceted island (sand beach, green hills, rocks and trees) and
// the sea around it, both in the ground's own space with the sea level at y = 0.
#include <memory>

#include "content/sky/GroundTuning.h"

namespace engine {
class Mesh;
}

namespace freefall {

class IslandMeshBuilder {
public:
    // The island with its rocks and trees, in one mesh (one material, one draw).
    static std::shared_ptr<engine::Mesh> BuildIsland(const GroundTuning& tuning);
    // A wide disc of sea, shallow by the island, deep further out.
    static std::shared_ptr<engine::Mesh> BuildSea(const GroundTuning& tuning);
    // The island's surface height at (x, z) in the ground's space.
    static float HeightAt(const GroundTuning& tuning, float x, float z);
};

}  // namespace freefall

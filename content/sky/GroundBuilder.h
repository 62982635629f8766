#pragma once
// The land far below a level: the Ground that rises towards the player, carrying the
// island (its material is the one the level run fades in fog), the sea, and the flat
// fake fog sprite above them that clears as the ground comes near.
#include "content/sky/GroundTuning.h"
#include "engine/Math.h"

namespace freefall {

struct LevelParts;

class GroundBuilder {
public:
    static constexpr const char* GROUND = "Ground";
    static constexpr const char* ISLAND = "Island";
    static constexpr const char* SEA = "Sea";
    static constexpr const char* FAKE_FOG = "FakeFog";

    // Fills parts.ground and parts.groundIslandMaterial. `fogColour` tints the fake fog
    // sprite (its opacity comes from the tuning's bounds).
    static void Build(LevelParts& parts, const GroundTuning& tuning, const engine::Color& fogColour);
};

}  // namespace freefall

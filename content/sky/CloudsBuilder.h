#pragma once
// The clouds of a level: the spawner with its spawn points below the player and the
// world's cloud templates, their pools warmed up when the scene has a pool.
#include "content/sky/CloudsTuning.h"

namespace freefall {

struct LevelParts;

class CloudsBuilder {
public:
    static constexpr const char* CLOUDS = "Clouds";

    // Fills parts.clouds.
    static void Build(LevelParts& parts, const CloudsTuning& tuning);
};

}  // namespace freefall

#pragma once
// Tuning of the land far below, read from content/data/Ground.json: how far down it
// starts and how high it rises, the island's size and dressing, the sea, and the fake
// fog sprite's opacities. Colours are palette names. Every member is optional; a
// missing or broken file is logged and the defaults below stay.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Json.h"

namespace freefall {

struct GroundTuning {
    struct Colours {
        std::string grass = "grass";
        std::string grassDark = "grassDark";
        std::string sand = "sand";
        std::string rock = "rock";
        std::string sea = "sea";
        std::string seaDeep = "seaDeep";
        std::string seaFar = "haze";  // the sea's rim, melting into the sky's haze
        std::string trunk = "treeTrunk";
        std::string leaves = "treeLeaves";
    };

    float startAltitude = -480.0f;
    float maxAltitude = -70.0f;
    // Where the island lies on the ground plane (x, z): ahead of the diver, where the
    // falling camera looks.
    std::array<float, 2> centre{0.0f, 110.0f};
    float islandRadius = 150.0f;
    float islandHeight = 30.0f;
    float beachShare = 0.2f;  // of the radius, sand between the sea and the grass
    int rings = 8;
    int segments = 24;
    int trees = 16;
    int rocks = 9;
    uint32_t seed = 7;
    float seaSize = 5000.0f;
    // Opacity of the fog sprite at the start of the rise and at its end.
    std::array<float, 2> fakeFogBounds{0.25f, 0.02f};
    float fakeFogHeight = 40.0f;  // above the ground's base
    Colours colours;

    static std::string ShippedPath();
    // The file's tuning, or the defaults (logged) when it cannot be read as a whole.
    static GroundTuning Load(const std::string& path);
};

ENGINE_JSON_RECORD(GroundTuning::Colours, grass, grassDark, sand, rock, sea, seaDeep, seaFar, trunk, leaves)
ENGINE_JSON_RECORD(GroundTuning, startAltitude, maxAltitude, centre, islandRadius, islandHeight, beachShare,
                   rings, segments, trees, rocks, seed, seaSize, fakeFogBounds, fakeFogHeight, colours)

}  // namespace freefall

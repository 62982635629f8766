#pragma once
// Tuning of the clouds, read from content/data/Clouds.json: their pace and life, the
// spawn points below the player, and the shapes of the cloud templates. Colours are
// palette names. Every member is optional; a missing or broken file is logged and the
// defaults below stay.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace freefall {

struct CloudsTuning {
    using Range = std::array<float, 2>;
    using Point = std::array<float, 3>;

    // One cloud template: a flat cluster of faceted puffs.
    struct Shape {
        std::string name = "Cloud";
        int puffs = 6;
        float width = 20.0f;  // across the cluster, before the random scale
        float height = 7.0f;  // of the biggest puff
        float depth = 12.0f;  // of the cluster, front to back
        uint32_t seed = 1;    // the same seed gives the same cloud
    };

    Range timeBetweenCloud{1.0f, 2.0f};
    Range apparitionTime{1.0f, 2.0f};
    Range disapparitionTime{1.0f, 2.0f};
    Range duration{5.0f, 7.5f};
    Range scale{0.8f, 1.3f};  // the random size of each copy's shape
    float fogSizeMultiplier = 1.5f;
    // The trigger that catches the player, before the cloud's growth: a fog cloud rising
    // through the origin must reach a diver steered anywhere in the steering box.
    float triggerRadius = 10.0f;
    float spinTurnsPerSecond = 0.01f;
    std::string colour = "cloud";
    std::string shade = "cloudShade";
    std::vector<Point> spawnPoints{{-20.0f, -60.0f, 4.0f},
                                   {20.0f, -60.0f, 10.0f},
                                   {-14.0f, -60.0f, 26.0f},
                                   {16.0f, -60.0f, 30.0f},
                                   {0.0f, -60.0f, 42.0f}};
    std::vector<Shape> shapes{{"CloudWide", 7, 24.0f, 6.0f, 12.0f, 3},
                              {"CloudTall", 5, 16.0f, 9.0f, 10.0f, 11},
                              {"CloudSmall", 4, 11.0f, 5.0f, 7.0f, 29},
                              {"CloudLong", 9, 34.0f, 4.5f, 9.0f, 47}};
    int prewarmPerShape = 3;

    static std::string ShippedPath();
    // The file's tuning, or the defaults (logged) when it cannot be read as a whole.
    static CloudsTuning Load(const std::string& path);
};

ENGINE_JSON_RECORD(CloudsTuning::Shape, name, puffs, width, height, depth, seed)
ENGINE_JSON_RECORD(CloudsTuning, timeBetweenCloud, apparitionTime, disapparitionTime, duration, scale,
                   fogSizeMultiplier, triggerRadius, spinTurnsPerSecond, colour, shade, spawnPoints, shapes,
                   prewarmPerShape)

}  // namespace freefall

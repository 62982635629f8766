#pragma once
// What the last rendered frame cost.
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instancedBatches = 0;  // opaque draws that drew more than one instance
    int visibleRenderers = 0;  // summed over cameras
    int cameras = 0;
};

}  // namespace engine

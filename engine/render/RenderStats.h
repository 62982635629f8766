#pragma once
// What the last rendered frame cost.
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int instancedBatches = 0;  // draws that drew more than one instance
    int visibleRenderers = 0;  // summed over cameras
    int cameras = 0;
    int programBinds = 0;   // shader program switches
    int uniformSets = 0;    // uniform values sent to the GPU
    int textureBinds = 0;   // texture switches
    int bufferUploads = 0;  // vertex and instance data sent to the GPU
};

}  // namespace engine

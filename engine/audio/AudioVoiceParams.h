#pragma once
#include "engine/Math.h"

namespace engine {

// What a device voice needs each frame besides its clip.
struct AudioVoiceParams {
    float gain = 1.0f;  // volume x listener volume, 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    // Source position in the listener's frame (x right, y up, z forward), already
    // pulled towards the listener by 1 - spatial blend.
    Vector3 listenerSpacePosition{0.0f, 0.0f, 0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    int priority = 128;
};

}  // namespace engine

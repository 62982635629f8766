#pragma once
// A camera pose as the blender sees it: where it is, where it looks, how wide.
#include "engine/Math.h"

namespace engine {

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation = IDENTITY_ROTATION;
    float fieldOfView = 60.0f;  // vertical, degrees

    // `weight` 0 is `from`, 1 is `to`; weights outside 0..1 (an overshooting curve)
    // carry on past either end. Rotations take the shorter way round.
    static CameraState Blend(const CameraState& from, const CameraState& to, float weight);
};

}  // namespace engine

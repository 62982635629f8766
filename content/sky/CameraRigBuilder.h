#pragma once
// The game camera rig of a level: the operator on the rig with the "Shoot", "Fall" and
// "Dead" views and the shipped transitions, and under it the game camera (portrait lens,
// tagged as the main camera) with the shaker and the audio listener. Each view stands
// on an anchor point and looks at a target point of its own, both under "CameraViews".
#include "content/sky/CameraRigTuning.h"

namespace freefall {

struct LevelParts;

class CameraRigBuilder {
public:
    static constexpr const char* RIG = "CameraRig";
    static constexpr const char* CAMERA = "MainCamera";
    static constexpr const char* VIEWS = "CameraViews";

    // Fills parts.cameraOperator, parts.camera and parts.cameraShaker.
    static void Build(LevelParts& parts, const CameraRigTuning& tuning);
};

}  // namespace freefall

#pragma once
// The level's two cinematics, each an agent with a camera of its own that a sweep moves:
// the intro sweeps in to the "Fall" view as the diver leaves the plane, the outro pulls
// back from wherever the game camera looks as the parachute opens, and hands its last
// pose to the game camera so the victory screen sits on a still picture.
#include "content/sky/CameraRigTuning.h"

namespace freefall {

struct LevelParts;

class CinematicsBuilder {
public:
    static constexpr const char* CINEMATICS = "Cinematics";
    static constexpr const char* INTRO = "IntroCinematic";
    static constexpr const char* OUTRO = "OutroCinematic";

    // Needs parts.cameraOperator and parts.camera; fills parts.cinematics.
    static void Build(LevelParts& parts, const CameraRigTuning& tuning);
};

}  // namespace freefall

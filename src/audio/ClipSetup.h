#pragma once
// An authored description of one sound effect: its clip and how the source plays it.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace freefall {

class ClipSetup {
public:
    std::shared_ptr<engine::AudioClip> _clip;
    bool _loop = false;
    int _priority = 128;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _spatialBlend = 0.0f;  // 0 = flat, 1 = fully positional

    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    bool Loop() const { return _loop; }
    int Priority() const { return _priority; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    float SpatialBlend() const { return _spatialBlend; }
};

}  // namespace freefall

#pragma once
#include "engine/platform/HapticPattern.h"

namespace engine {

// The device's vibration: phones play the pattern, desktops rumble a game controller.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace engine

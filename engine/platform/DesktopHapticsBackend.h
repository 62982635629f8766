#pragma once
#include "engine/platform/HapticsBackend.h"

namespace engine {

// Rumbles every game controller the app has opened through SDL; without one (or
// without SDL's controller subsystem, as in tests and headless runs) nothing happens.
class DesktopHapticsBackend : public HapticsBackend {
public:
    void Play(HapticPattern pattern) override;
};

}  // namespace engine

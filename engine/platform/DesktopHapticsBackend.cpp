#include "engine/platform/DesktopHapticsBackend.h"

#include <SDL.h>

#include <cstdint>

namespace engine {

namespace {
struct Rumble {
    uint16_t lowFrequency;
    uint16_t highFrequency;
    uint32_t milliseconds;
};

// Impacts are short taps of rising strength; failure is one long, heavy, low buzz.
Rumble RumbleFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            return {0x2000, 0x5000, 40};
        case HapticPattern::MediumImpact:
            return {0x6000, 0x9000, 60};
        case HapticPattern::HeavyImpact:
            return {0xC000, 0xFFFF, 90};
        case HapticPattern::Failure:
            return {0xFFFF, 0x4000, 400};
    }
    return {0, 0, 0};
}
}  // namespace

void DesktopHapticsBackend::Play(HapticPattern pattern) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    const Rumble rumble = RumbleFor(pattern);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) continue;
        // Only controllers the app opened: this never opens one by itself.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller != nullptr) {
            SDL_GameControllerRumble(controller, rumble.lowFrequency, rumble.highFrequency,
                                     rumble.milliseconds);
        }
    }
}

}  // namespace engine

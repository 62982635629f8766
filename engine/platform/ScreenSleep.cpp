#include "engine/platform/ScreenSleep.h"

#include <SDL.h>

namespace engine {

void ScreenSleep::SetNeverSleep(bool neverSleep) {
    s_neverSleep = neverSleep;
    // Without a video system (headless runs) there is no screen saver to change.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace engine

/*
 * Opens the controllers found at start, then follows SDL's device events to add and drop handles
 * in m_open. When the subsystem does not start, m_started stays false and events are ignored.
 */
#include "engine/platform/GameControllers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/platform/WindowEvent.h"

namespace engine {

GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Game controllers are not available: {0}", SDL_GetError());
        return;
    }
    m_started = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GameControllers::~GameControllers() {
    // Handles are closed while the subsystem that owns them is still running.
    for (void* controller : m_open) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    if (std::find(m_open.begin(), m_open.end(), controller) == m_open.end()) m_open.push_back(controller);
}

void GameControllers::HandleEvent(const WindowEvent& windowEvent) {
    if (!m_started || windowEvent.native == nullptr) return;
    const SDL_Event& event = *static_cast<const SDL_Event*>(windowEvent.native);
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event "which" is a device index, as Open expects; in a removed event it is
        // an instance id, hence the different lookup below.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* removed = SDL_GameControllerFromInstanceID(event.cdevice.which);
        if (removed == nullptr) return;
        // Taken off the list so that the destructor does not close the handle again.
        std::erase(m_open, removed);
        SDL_GameControllerClose(removed);
    }
}

}  // namespace engine

/*
 * Keeps game controllers open while they are connected. The constructor opens those already
 * plugged in, and HandleEvent follows later arrivals and removals. If the subsystem did not start,
 * events are ignored and nothing is shut down.
 */
#include "app/GameControllers.h"

#include <algorithm>

#include "engine/Log.h"

namespace freefall {

GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Warning("Game controllers are not available: {0}", SDL_GetError());
        return;
    }
    m_started = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GameControllers::~GameControllers() {
    // The handles are closed while the subsystem they belong to is still running.
    for (SDL_GameController* controller : m_open) SDL_GameControllerClose(controller);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // SDL returns the same handle for a device that is already open, so the search keeps the list
    // free of duplicates.
    if (std::find(m_open.begin(), m_open.end(), controller) == m_open.end()) m_open.push_back(controller);
}

void GameControllers::HandleEvent(const SDL_Event& event) {
    if (!m_started) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index when a controller is added but an instance id when one is
        // removed, hence the different lookups.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* removed = SDL_GameControllerFromInstanceID(event.cdevice.which);
        if (removed == nullptr) return;
        std::erase(m_open, removed);
        SDL_GameControllerClose(removed);
    }
}

}  // namespace freefall

#pragma once
// Keeps every connected game controller open, so haptic pulses can rumble them.
#include <SDL.h>

#include <vector>

namespace freefall {

class GameControllers {
public:
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens controllers plugged in later and closes removed ones.
    void HandleEvent(const SDL_Event& event);
    size_t OpenCount() const { return m_open.size(); }

private:
    void Open(int deviceIndex);

    bool m_started = false;
    std::vector<SDL_GameController*> m_open;
};

}  // namespace freefall

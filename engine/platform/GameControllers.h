#pragma once
// Keeps every connected game controller open, so haptic pulses can rumble them.
#include <cstddef>
#include <vector>

namespace engine {

struct WindowEvent;

class GameControllers {
public:
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens controllers plugged in later and closes removed ones.
    void HandleEvent(const WindowEvent& event);
    size_t OpenCount() const { return m_open.size(); }

private:
    void Open(int deviceIndex);

    bool m_started = false;
    std::vector<void*> m_open;  // SDL_GameController handles
};

}  // namespace engine

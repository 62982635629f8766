#pragma once
// Input from the SDL event queue, for the windowed app only (tests never make one).
// The left mouse button acts as finger 0; SDL finger events are scaled to window
// pixels; y is flipped so the origin is the bottom-left. Window focus and
// visibility changes go to Application, and SDL_QUIT asks it to quit.
//
// Poll drains the SDL queue and hands every event to the observers first (the
// developer overlay, the window). An app that drains the queue itself instead
// passes each event to HandleEvent and never polls through this source.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/platform/Window.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
public:
    using Observer = std::function<void(const SDL_Event&)>;

    // `window` gives the pixel size for finger events; null uses the event's window.
    explicit SdlInputSource(SDL_Window* window = nullptr) : m_window(window) {}
    explicit SdlInputSource(const Window& window)
        : m_window(static_cast<SDL_Window*>(window.NativeHandle())) {}

    void AddObserver(Observer observer) { m_observers.push_back(std::move(observer)); }
    void Poll(std::vector<InputEvent>& out) override;
    void HandleEvent(const SDL_Event& event);
    void HandleEvent(const WindowEvent& event) {
        if (event.native != nullptr) HandleEvent(*static_cast<const SDL_Event*>(event.native));
    }

private:
    SDL_Window* WindowFor(uint32_t windowId) const;
    // Window size in pixels and the pixel/point ratio for mouse coordinates.
    bool PixelSize(SDL_Window* window, float& width, float& height, float& scale) const;
    Vector2 MouseToPixels(uint32_t windowId, int x, int y) const;
    int AcquireFingerId(int64_t sdlFingerId);
    void ReleaseEverything();

    SDL_Window* m_window = nullptr;
    std::vector<Observer> m_observers;
    std::vector<InputEvent> m_pending;
    std::map<int64_t, int> m_fingerIds;  // SDL finger -> our finger id
    std::map<int, Vector2> m_fingerPositions;
    std::set<KeyCode> m_keysHeld;
    bool m_mouseFingerDown = false;
};

}  // namespace engine

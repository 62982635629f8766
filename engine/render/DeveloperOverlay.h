#pragma once
// The developer overlay (Dear ImGui): frame rate, frame time, draw calls,
// triangles and physics bodies. Toggled with F1; drawn over the finished frame.
#include <functional>

union SDL_Event;

namespace engine {

class Window;

struct OverlayFigures {
    double framesPerSecond = 0.0;
    double frameMilliseconds = 0.0;
    int drawCalls = 0;
    long long triangles = 0;
    int physicsBodies = -1;  // -1: no physics in this build
};

class DeveloperOverlay {
public:
    DeveloperOverlay() = default;
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // Needs the window's GL context current.
    bool Initialize(Window& window);
    // Returns true when the overlay used the event (F1 toggles visibility).
    bool ProcessEvent(const SDL_Event& event);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Draws into the currently bound framebuffer when visible.
    void Draw(const OverlayFigures& figures);

private:
    bool m_initialized = false;
    bool m_visible = false;
};

}  // namespace engine

#pragma once
// The developer overlay (Dear ImGui, toggled with F1): one panel docked to the
// bottom edge, collapsible, with a frame-time graph (the last 240 frames against
// the 60 fps line), the renderer's and the physics' figures, counters registered
// in DeveloperCounters, time controls (time scale, pause, single step), the switch
// for the physics debug view and a console over the engine log with a level filter.
// Drawn over the finished frame, into whatever framebuffer is bound.
#include <functional>
#include <memory>

#include "engine/render/FrameTimeHistory.h"
#include "engine/render/LogConsole.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Time;
class Window;

struct OverlayFigures {
    double frameMilliseconds = 0.0;  // the frame just finished
    RenderStats render;
    int physicsBodies = -1;  // -1: no physics in this world
};

// A further panel drawn in the overlay's ImGui frame and toggled with F2 (the game's inspector).
struct OverlayPanel {
    std::function<void()> toggle;
    std::function<bool()> visible;
    std::function<void()> draw;  // ImGui calls only
};

class DeveloperOverlay {
public:
    DeveloperOverlay() = default;
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // Needs the window's GL context current.
    bool Initialize(Window& window);
    // `nativeEvent` is the SDL event Window::PollEvents hands out. Returns true when
    // the overlay used it (F1 toggles visibility; clicks and keys over the panel).
    bool ProcessEvent(const void* nativeEvent);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void SetSecondPanel(OverlayPanel panel) { m_second = std::move(panel); }

    // Time controls. Pausing holds the game clock (time scale 0) and remembers the
    // scale to return to; a single step then advances exactly one physics step.
    bool Paused() const { return m_paused; }
    void SetPaused(Time& time, bool paused);
    void RequestSingleStep() { m_stepPending = m_paused; }
    // Call before each World::Step with the frame's real seconds; returns the seconds
    // to step with (one physics step's worth while single-stepping).
    double PrepareStep(Time& time, double realDeltaTime);

    bool PhysicsDebugView() const { return m_physicsDebugView; }
    void SetPhysicsDebugView(bool on) { m_physicsDebugView = on; }

    // Records the frame time (also while hidden, so the graph is full when shown) and
    // draws the panel when visible.
    void Draw(Time& time, const OverlayFigures& figures);

    const FrameTimeHistory& History() const { return m_history; }

private:
    void DrawPanel(Time& time, const OverlayFigures& figures);
    bool SecondPanelVisible() const { return m_second.visible && m_second.visible(); }

    bool m_initialized = false;
    bool m_visible = false;
    bool m_paused = false;
    bool m_stepPending = false;
    bool m_stepping = false;
    double m_resumeScale = 1.0;
    bool m_physicsDebugView = false;
    int m_logFilter = 0;  // LogLevel shown from
    FrameTimeHistory m_history;
    LogConsole m_console;
    OverlayPanel m_second;
};

}  // namespace engine

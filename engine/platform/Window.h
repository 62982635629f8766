#pragma once
// The SDL window and its OpenGL 3.3 core context. Without a display, SDL's
// "offscreen" video driver still gives a real GL context (Mesa llvmpipe over EGL),
// which screenshots, tests and benchmarks use.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/WindowEvent.h"

namespace engine {

struct WindowOptions {
    std::string title = "Freefall";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    // When the usual video driver cannot make a window, try the off-screen one.
    bool offscreenFallback = false;
    // Refuse SDL's off-screen and dummy drivers unless SDL_VIDEODRIVER asks for them:
    // a game window that nobody can see is a failure, not a fallback.
    bool requireDisplay = false;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null (and logged) when no window or GL context could be made; the reason, in
    // words for the player, goes to `error` when given.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    // True when DISPLAY or WAYLAND_DISPLAY is set.
    static bool HasDisplay();
    // Chooses SDL's off-screen driver when there is no display and none was chosen
    // already. Must run before SDL starts its video subsystem.
    static void UseOffscreenDriverIfNoDisplay();

    // The SDL_Window, for the engine's own SDL users.
    void* NativeHandle() const { return m_window; }
    void* GlContext() const { return m_context; }
    const std::string& VideoDriver() const { return m_driver; }
    bool IsOffscreen() const { return m_driver == "offscreen"; }
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Copies the drawable size and DPI into Screen.
    void UpdateScreen() const;
    void MakeCurrent() const;
    void SwapBuffers() const;
    // Calls `handler` for each pending event; returns false once the window was asked to close.
    bool PollEvents(const std::function<void(const WindowEvent&)>& handler);

private:
    Window() = default;

    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr;
    std::string m_driver;
    bool m_closeRequested = false;
};

}  // namespace engine

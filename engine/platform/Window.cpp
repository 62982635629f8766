/*
 * Opens an SDL window with an OpenGL context, on the default video driver first and on the
 * off-screen one if the options allow it. Create starts video, makes the window and context, and
 * hands both to the Window, whose destructor releases them and shuts video down. After that the
 * object feeds drawable size and DPI to Screen and passes SDL events to a handler. Environment
 * variables steer the driver choice, so they must be settled before Create.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/platform/DriverLibraries.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

bool StartVideo(const char* driver) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    // SDL_VideoInit takes a driver name, which SDL_InitSubSystem does not. Null lets SDL choose,
    // honouring SDL_VIDEODRIVER.
    return SDL_VideoInit(driver) == 0;
}

SDL_Window* MakeWindow(const WindowOptions& options, SDL_GLContext& context) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.width, height = options.height;
    SDL_DisplayMode desktop{};
    // Display 0 sets the size. If its mode cannot be read, the centred position and the size from
    // the options stay.
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Made at the desktop's size from the start: without a window manager nobody
        // grows the window, yet SDL would report the desktop size as its drawable.
        x = 0;
        y = 0;
        width = desktop.w;
        height = desktop.h;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (window == nullptr) return nullptr;
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // Destroyed here so that a failed try leaves no window behind and the caller can quit
        // video and try another driver.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string DisplayName() {
    if (const char* x11 = std::getenv("DISPLAY"); x11 != nullptr && *x11 != '\0')
        return std::string("DISPLAY=") + x11;
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0')
        return std::string("WAYLAND_DISPLAY=") + wayland;
    return "no DISPLAY or WAYLAND_DISPLAY";
}

SDL_Window* Sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

bool Window::HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void Window::UseOffscreenDriverIfNoDisplay() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // The overwrite flag matters: a variable that is set but empty counts as not chosen, and
    // without the flag setenv would keep the empty value.
    if (!HasDisplay() && (chosen == nullptr || *chosen == '\0')) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);  // the caller tells the player
        else
            Log::Error("{0}", reason);
        return nullptr;
    };
    if (options.width < 1 || options.height < 1)
        return fail(fmt::format("Window size {0}x{1} is not valid", options.width, options.height));
    SDL_GLContext context = nullptr;
    SDL_Window* handle = nullptr;
    // Started once: quitting and restarting video here came back on the off-screen
    // driver instead of X11.
    const bool started = StartVideo(nullptr);
    if (started && options.requireDisplay) {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool asked =
            requested != nullptr && driver != nullptr && SDL_strcasecmp(requested, driver) == 0;
        // SDL may settle on an unseen driver by itself. With nothing requested and "offscreen"
        // running, this fails; with SDL_VIDEODRIVER=offscreen it passes. Returning here also skips
        // the off-screen fallback below.
        if (IsInvisibleDriver(driver) && !asked) {
            SDL_VideoQuit();
            return fail(fmt::format("no display can be reached ({0}), so no window can open", DisplayName()));
        }
    }
    if (started) {
        handle = MakeWindow(options, context);
        if (handle == nullptr) {
            // Logged before video quits, because afterwards there is no current driver to name.
            Log::Warning("No GL window on video driver '{0}': {1}", SDL_GetCurrentVideoDriver(),
                         SDL_GetError());
            SDL_VideoQuit();
        }
    } else {
        Log::Warning("SDL video did not start: {0}", SDL_GetError());
    }
    if (handle == nullptr && options.offscreenFallback) {
        if (StartVideo("offscreen")) {
            handle = MakeWindow(options, context);
            if (handle == nullptr) SDL_VideoQuit();
        }
    }
    if (handle == nullptr)
        return fail(fmt::format("Could not create a window with an OpenGL 3.3 context: {0}", SDL_GetError()));
    DriverLibraries::PinForLeakChecks();
    std::unique_ptr<Window> window(new Window());
    window->m_window = handle;
    window->m_context = context;
    // The null check is needed because a std::string cannot be built from a null pointer.
    window->m_driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    SDL_GL_MakeCurrent(handle, context);
    // -1 asks for adaptive vsync, which shows a late frame at once instead of waiting for the next
    // refresh. Where the driver refuses it, plain vsync is used.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    window->UpdateScreen();
    return window;
}

Window::~Window() {
    // The context goes before its window, and video last. SDL_VideoQuit ends video for the whole
    // process, so a second Window alive at this point would lose it too.
    if (m_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window != nullptr) SDL_DestroyWindow(Sdl(m_window));
    SDL_VideoQuit();
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(m_window), &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(m_window), &w, &h);
    return h;
}

void Window::UpdateScreen() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(m_window), &w, &h);
    // A zero size or a DPI that cannot be read leaves the last good value in Screen, so code
    // dividing by the size does not get a zero from here.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(Sdl(m_window));
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::SetDpi(dpi);
}

void Window::MakeCurrent() const {
    SDL_GL_MakeCurrent(Sdl(m_window), static_cast<SDL_GLContext>(m_context));
}

void Window::SwapBuffers() const {
    SDL_GL_SwapWindow(Sdl(m_window));
}

bool Window::PollEvents(const std::function<void(const WindowEvent&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The request is remembered, not returned at once: the rest of the queue is still handled,
        // and later calls keep returning false.
        if (event.type == SDL_QUIT) m_closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_closeRequested = true;
        // Done before the handler runs, so the handler already sees the new size in Screen.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateScreen();
        if (handler) {
            const bool back =
                event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0;
            // The event carries a pointer to the local SDL_Event, which the next poll overwrites;
            // a handler must copy what it wants to keep.
            handler(WindowEvent{&event, back});
        }
    }
    return !m_closeRequested;
}

}  // namespace engine

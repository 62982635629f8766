#pragma once
// One event from the window's queue, as Window::PollEvents hands it out. Game code
// reads the plain fields; the engine's own SDL users (input source, overlay, game
// controllers) read `native`.
namespace engine {

struct WindowEvent {
    const void* native = nullptr;  // the SDL_Event
    // Escape went down (not a key repeat): the desktop's back button.
    bool backPressed = false;
};

}  // namespace engine

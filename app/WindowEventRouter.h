#pragma once
// Where a windowed run sends each event of the window's queue: the game controllers
// see all of them; the developer overlay takes F1, F2 and what lands on its panels;
// back (Escape) closes a showing ad, else quits a demo or reaches the game as a key
// (the game pauses on it); everything else, window focus included, goes to the input
// source, which turns the mouse into finger 0 and tells Application about focus.
namespace engine {
class DeveloperOverlay;
class GameControllers;
class SdlInputSource;
struct WindowEvent;
}  // namespace engine

namespace freefall {

class WindowEventRouter {
public:
    // `overlay` and `controllers` may be null.
    WindowEventRouter(engine::SdlInputSource& input, engine::DeveloperOverlay* overlay,
                      engine::GameControllers* controllers, bool demo)
        : m_input(input), m_overlay(overlay), m_controllers(controllers), m_demo(demo) {}

    void Handle(const engine::WindowEvent& event);

private:
    engine::SdlInputSource& m_input;
    engine::DeveloperOverlay* m_overlay;
    engine::GameControllers* m_controllers;
    bool m_demo;
};

}  // namespace freefall

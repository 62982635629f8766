#pragma once
// Polls the world's input sources once per frame, at the start of the frame, and
// keeps the resulting Input. Every world has an injected source (tests, the bot,
// replays); the app adds the SDL source when a window exists. Events of the
// platform source are applied before the injected ones of the same frame.
#include <memory>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/input/InjectedInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Input;
    // The world's input system, added on first use.
    static InputSystem& Of(World& world);

    Input& GetInput() { return m_input; }
    const Input& GetInput() const { return m_input; }
    InjectedInputSource& Injected() { return m_injected; }

    // The platform source (SDL); null removes it.
    void SetPlatformSource(std::unique_ptr<InputSource> source) { m_platform = std::move(source); }
    InputSource* PlatformSource() const { return m_platform.get(); }

    // The raw events applied at the start of this frame, in order (for recorders).
    const std::vector<InputEvent>& FrameEvents() const { return m_frameEvents; }

    void OnFrameBegin(World& world) override;

private:
    Input m_input;
    InjectedInputSource m_injected;
    std::unique_ptr<InputSource> m_platform;
    std::vector<InputEvent> m_frameEvents;
};

}  // namespace engine

/*
 * Opens a hidden window, sizes the shared screen to it and gives a world a renderer of the same
 * size. A window or renderer that fails turns into a skipped benchmark, not a crash.
 */
#include "OffscreenGl.h"

#include "engine/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace bench {

using namespace engine;

OffscreenGl::OffscreenGl(benchmark::State& state, int width, int height)
    : m_state(state), m_width(width), m_height(height) {
    // Has to come before Create, which opens the window on the driver chosen here.
    Window::UseOffscreenDriverIfNoDisplay();
    m_window = Window::Create(WindowOptions{
        .width = width, .height = height, .hidden = true, .vsync = false, .offscreenFallback = true});
    if (!m_window) {
        state.SkipWithError("no GL context");
        return;
    }
    Screen::SetSize(width, height);
}

OffscreenGl::~OffscreenGl() {
    // Without a window the constructor returned before changing the screen size.
    if (!m_window) return;
    RenderSettings::Reset();
    Screen::Reset();
}

RenderSystem& OffscreenGl::AddRenderer(World& world) const {
    RenderSystem& renderer = world.AddSystem<RenderSystem>();
    renderer.SetOffscreenSize(m_width, m_height);
    return renderer;
}

bool OffscreenGl::RendererStarted(RenderSystem& renderer) const {
    renderer.Finish();
    if (renderer.IsReady()) return true;
    m_state.SkipWithError("renderer did not start");
    return false;
}

}  // namespace bench

#pragma once
// A hidden GL window for one render benchmark: on the display where there is one,
// off-screen where there is none (Mesa llvmpipe), with the screen sized to the frame.
// Screen and render settings are put back when it goes, so declare it before the World.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/Window.h"

namespace engine {
class RenderSystem;
class World;
}  // namespace engine

namespace bench {

class OffscreenGl {
public:
    // Marks the benchmark skipped when no GL context can be made (see IsOpen).
    OffscreenGl(benchmark::State& state, int width, int height);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool IsOpen() const { return m_window != nullptr; }

    // A render system drawing into an off-screen target the size of the frame.
    engine::RenderSystem& AddRenderer(engine::World& world) const;
    // Waits for the GPU; false, with the benchmark marked skipped, when the renderer did not start.
    bool RendererStarted(engine::RenderSystem& renderer) const;

private:
    benchmark::State& m_state;
    std::unique_ptr<engine::Window> m_window;
    int m_width;
    int m_height;
};

}  // namespace bench

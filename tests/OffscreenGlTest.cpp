/*
 * Prepares a hidden window and matching screen size for a drawing test, then finds the pixels of
 * world points in the frames read back. A look-up by point goes through PositionOf to the look-up
 * by position, and both depend on the frame having the fixture's width and height.
 */
#include "OffscreenGlTest.h"

#include <cstdlib>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

void OffscreenGlTest::SetUp() {
    // Off-screen even where a display exists, so every machine draws the same way.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_window =
        Window::Create(WindowOptions{.width = m_width, .height = m_height, .hidden = true, .vsync = false});
    // Skipping returns from SetUp and the test body does not run, but googletest still calls
    // TearDown.
    if (!m_window) GTEST_SKIP() << "no GL context on this machine";
    Screen::SetSize(m_width, m_height);
}

void OffscreenGlTest::TearDown() {
    Screen::Reset();
    RenderSettings::Reset();
}

Camera& OffscreenGlTest::AddBlackCamera(SceneObject& object) {
    Camera& camera = object.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Colors::Black);
    return camera;
}

RenderSystem& OffscreenGlTest::AddOffscreenRenderer(World& world) const {
    RenderSystem& renderer = world.AddSystem<RenderSystem>();
    // PixelAt works out row offsets from m_width, so the target must have this size.
    renderer.SetOffscreenSize(m_width, m_height);
    return renderer;
}

std::optional<OffscreenGlTest::PixelPosition> OffscreenGlTest::PositionOf(const Camera& camera,
                                                                          const Vector3& point) const {
    const Vector3 screen = camera.WorldToScreenPoint(point);
    // Screen points count rows from the bottom.
    const PixelPosition at{static_cast<int>(screen.x), m_height - 1 - static_cast<int>(screen.y)};
    // In a frame 100 high, screen y 0.5 becomes row 99 and 99.5 becomes row 0; y 100 gives -1 and
    // is refused.
    if (at.x < 0 || at.x >= m_width || at.yFromTop < 0 || at.yFromTop >= m_height) return std::nullopt;
    return at;
}

OffscreenGlTest::Pixel OffscreenGlTest::PixelAt(const std::vector<uint8_t>& rgba, PixelPosition at) const {
    const size_t i = (static_cast<size_t>(at.yFromTop) * m_width + at.x) * 4;
    // In a frame 64 wide, pixel (2, 1) starts at byte (64 + 2) * 4 = 264. x needs its own check,
    // because x = 64 would quietly read the next row.
    if (at.x < 0 || at.x >= m_width || at.yFromTop < 0 || i + 3 >= rgba.size()) {
        ADD_FAILURE() << "pixel (" << at.x << ", " << at.yFromTop << ") is outside the frame";
        // ADD_FAILURE does not return, and -1 matches no colour byte.
        return Pixel{-1, -1, -1};
    }
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
}

OffscreenGlTest::Pixel OffscreenGlTest::PixelAt(const std::vector<uint8_t>& rgba, const Camera& camera,
                                                const Vector3& point) const {
    const std::optional<PixelPosition> at = PositionOf(camera, point);
    if (!at) {
        ADD_FAILURE() << "the point lands outside the frame";
        return Pixel{-1, -1, -1};
    }
    return PixelAt(rgba, *at);
}

#pragma once
// Base fixture for tests that draw through the real GL backend: a hidden window on
// SDL's off-screen driver (a real GL context even without a display), the screen
// sized to the frame, and pixel look-ups in the frames read back. A test is skipped
// where no GL context can be made; screen and render settings are put back after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/platform/Window.h"

namespace engine {
class Camera;
class RenderSystem;
class SceneObject;
class World;
}  // namespace engine

class OffscreenGlTest : public ::testing::Test {
protected:
    struct Pixel {
        int r, g, b;
    };
    // Counted from the frame's top-left corner, as ReadPixels orders its rows.
    struct PixelPosition {
        int x, yFromTop;
    };

    OffscreenGlTest(int width, int height) : m_width(width), m_height(height) {}

    void SetUp() override;
    void TearDown() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A camera on `object` that clears to black.
    static engine::Camera& AddBlackCamera(engine::SceneObject& object);
    // A render system drawing into an off-screen target the size of the frame.
    engine::RenderSystem& AddOffscreenRenderer(engine::World& world) const;

    // Where `point` lands in the frame; none when it lands outside.
    std::optional<PixelPosition> PositionOf(const engine::Camera& camera, const engine::Vector3& point) const;
    // The pixel at `at`, or under `point`, in a frame read back; outside the frame fails the test.
    Pixel PixelAt(const std::vector<uint8_t>& rgba, PixelPosition at) const;
    Pixel PixelAt(const std::vector<uint8_t>& rgba, const engine::Camera& camera,
                  const engine::Vector3& point) const;

private:
    std::unique_ptr<engine::Window> m_window;
    int m_width;
    int m_height;
};

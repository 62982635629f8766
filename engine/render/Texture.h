#pragma once
// RGBA8 pixels the renderer uploads to the GPU, again whenever `Version()` changes.
// Rows run bottom to top (v = 0 is the first row), as mesh UVs expect.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Texture {
public:
    Texture(int width, int height, Color fill = Colors::White);
    static std::shared_ptr<Texture> Solid(Color color) { return std::make_shared<Texture>(1, 1, color); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    uint64_t Id() const { return m_id; }
    uint64_t Version() const { return m_version; }
    bool Smooth() const { return m_smooth; }
    void SetSmooth(bool smooth);

    Color GetPixel(int x, int y) const;
    // Out-of-range pixels are logged and skipped.
    void SetPixel(int x, int y, Color color);
    // `rgba` must hold width * height * 4 bytes; otherwise the call is logged and skipped.
    void SetPixels(const std::vector<uint8_t>& rgba);

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    uint64_t m_id;
    uint64_t m_version = 1;
    bool m_smooth = true;
};

}  // namespace engine

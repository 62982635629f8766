/*
 * Keeps pixels as four bytes each in one row-by-row array, converting to and from float colours at
 * the edges. Each accepted change raises the version, while rejected writes leave both pixels and
 * version untouched.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/Log.h"

namespace engine {
namespace {
std::atomic<uint64_t> s_nextTextureId{1};

uint8_t ToByte(float channel) {
    // Adding 0.5 makes the cast round to nearest: 0.5 becomes 127.5, then 128. Clamping first
    // keeps the result within a byte.
    return static_cast<uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_id(s_nextTextureId++) {
    if (width < 1 || height < 1) Log::Error("Texture size {0}x{1} raised to at least 1x1", width, height);
    // Widened before multiplying, so a large size does not overflow int.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = ToByte(fill.r);
        m_pixels[i + 1] = ToByte(fill.g);
        m_pixels[i + 2] = ToByte(fill.b);
        m_pixels[i + 3] = ToByte(fill.a);
    }
}

void Texture::SetSmooth(bool smooth) {
    m_smooth = smooth;
    // Filtering counts as a change too, although the pixels stay the same.
    ++m_version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Colors::Clear;
    // Byte offset of the pixel's red channel: in a texture 4 wide, pixel (2, 1) starts at (1 * 4 +
    // 2) * 4 = 24.
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
    return Color{m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]} / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        Log::Error("Texture pixel ({0}, {1}) is outside {2}x{3}", x, y, m_width, m_height);
        return;
    }
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
    m_pixels[i] = ToByte(color.r);
    m_pixels[i + 1] = ToByte(color.g);
    m_pixels[i + 2] = ToByte(color.b);
    m_pixels[i + 3] = ToByte(color.a);
    ++m_version;
}

void Texture::SetPixels(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != m_pixels.size()) {
        Log::Error("Texture pixels ignored: {0} bytes given, {1} expected", rgba.size(), m_pixels.size());
        return;
    }
    m_pixels = rgba;
    ++m_version;
}

}  // namespace engine

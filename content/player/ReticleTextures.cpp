#include "content/player/ReticleTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"

namespace freefall {

namespace {

// Coverage of a shape given as a signed distance in pixels (inside below zero), with a
// pixel of soft edge so the sprite stays smooth when scaled down.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

std::shared_ptr<engine::Texture> Draw(const std::function<float(float, float)>& distanceAt) {
    constexpr int N = ReticleTextures::SIZE;
    std::vector<uint8_t> rgba(static_cast<size_t>(N * N * 4), 255);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Centred coordinates, one unit a pixel.
            const float px = static_cast<float>(x) + 0.5f - N * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - N * 0.5f;
            const float alpha = Coverage(distanceAt(px, py));
            rgba[static_cast<size_t>((y * N + x) * 4 + 3)] =
                static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    auto texture = std::make_shared<engine::Texture>(N, N);
    texture->SetPixels(rgba);
    return texture;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

std::shared_ptr<engine::Texture> ReticleTextures::Ring() {
    static const std::shared_ptr<engine::Texture> ring = Draw([](float x, float y) {
        const float radius = std::hypot(x, y);
        const float band = std::abs(radius - SIZE * 0.40f) - SIZE * 0.045f;  // the ring
        const float dot = radius - SIZE * 0.05f;                             // the centre dot
        return std::min(band, dot);
    });
    return ring;
}

std::shared_ptr<engine::Texture> ReticleTextures::HitMarker() {
    static const std::shared_ptr<engine::Texture> marker = Draw([](float x, float y) {
        // Four ticks on the diagonals, from 0.16 to 0.42 of the size out.
        const float inner = SIZE * 0.16f / std::sqrt(2.0f);
        const float outer = SIZE * 0.42f / std::sqrt(2.0f);
        float nearest = 1e9f;
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f})
                nearest =
                    std::min(nearest, SegmentDistance(x, y, sx * inner, sy * inner, sx * outer, sy * outer));
        }
        return nearest - SIZE * 0.04f;
    });
    return marker;
}

}  // namespace freefall

/*
 * Draws the interface's shapes and icons in code as white textures whose alpha carries the
 * outline, leaving the colour to the image that shows them. Each public builder turns its
 * arguments into a cache key and a distance function. Cached returns an earlier sprite for that
 * key or has Draw evaluate the function at every pixel. Since a hit ignores the function, the key
 * must contain everything that affects the picture.
 */
#include "content/ui/UiSprites.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiDrawList.h"

namespace freefall {
namespace {

using engine::Vector2;

// Shapes are drawn at twice the interface units they are given, so they stay crisp on
// screens denser than the reference phone.
constexpr int DETAIL = 2;

// Signed distances in pixels: negative inside. Coverage is taken at pixel centres with a
// one-pixel ramp, which smooths the edges without a second pass.
using Shape = std::function<float(Vector2)>;

// Measures from a box shrunk by the radius, then subtracts the radius to round the corners. With
// half size 10, radius 2 and a point 9 to the right of the centre, q is (1, -8) and the result 1 +
// 0 - 2 = -1, one pixel inside.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const Vector2 q = glm::abs(p - centre) - (half - Vector2(radius));
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    // Position along the segment of the point nearest to p, clamped to its ends. The ends must
    // differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Inside the triangle a, b, c (any winding).
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Signed distance from the line through the two points, positive on the left of the direction
    // of travel.
    const auto edge = [&](Vector2 from, Vector2 to) {
        const Vector2 d = glm::normalize(to - from);
        return d.x * (p.y - from.y) - d.y * (p.x - from.x);
    };
    const float e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
    // Inside, all three distances share a sign, and the winding decides which. Taking the larger
    // of the two minimums picks the matching case, and the final minus makes the inside negative.
    const float inside = std::min({e0, e1, e2});
    const float insideReversed = std::min({-e0, -e1, -e2});
    return -std::max(inside, insideReversed);
}

// A ring arc to the right of the centre, within +-`spread` radians of the x axis.
float ArcRight(Vector2 p, Vector2 centre, float radius, float thickness, float spread) {
    const Vector2 d = p - centre;
    const float angle = std::atan2(d.y, d.x);
    // The radius is the stroke's middle line: radius 10 with thickness 4 covers distances 8 to 12.
    const float ring = std::fabs(glm::length(d) - radius) - thickness * 0.5f;
    if (std::fabs(angle) <= spread) return ring;
    // Round caps at the arc's ends.
    const Vector2 end1 = centre + radius * Vector2(std::cos(spread), std::sin(spread));
    const Vector2 end2 = centre + radius * Vector2(std::cos(spread), -std::sin(spread));
    return std::min(glm::length(p - end1), glm::length(p - end2)) - thickness * 0.5f;
}

std::shared_ptr<const engine::Sprite> Draw(const std::string& name, int width, int height,
                                           const Shape& shape) {
    auto texture = std::make_shared<engine::UiTexture>();
    texture->width = width;
    texture->height = height;
    // Every byte starts at 255, so the colour is white throughout; the loop below overwrites only
    // the alpha.
    texture->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    // Row 0 is the top of the picture: with height 4 it samples y = 3.5, and the last row samples
    // 0.5.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Shapes are described with y up, as the interface lays out.
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f);
            // A pixel centre exactly on the edge gets half coverage, stored as 128; half a pixel
            // further in is opaque, half a pixel further out is clear.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            texture->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                          3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return engine::Sprite::Create(name, std::move(texture));
}

std::shared_ptr<const engine::Sprite> Cached(const std::string& key, int width, int height,
                                             const Shape& shape) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const engine::Sprite>> sprites;
    // Held while drawing too, so two threads asking for the same key draw it once. The mutex is
    // not recursive, so a shape must never call back into Cached.
    const std::scoped_lock guard(lock);
    auto found = sprites.find(key);
    if (found != sprites.end()) return found->second;
    // A zero or negative size still yields a texture of at least one pixel each way.
    auto sprite = Draw(key, std::max(1, width), std::max(1, height), shape);
    sprites.emplace(key, sprite);
    return sprite;
}

// Parts are joined by taking the smallest distance, so a pixel inside any part is inside the icon.
// Distances are in pixels, which is why radii and thicknesses are scaled by `s` just like the
// positions.
float IconShape(UiIcon icon, Vector2 p, float s) {
    // Icons are drawn on a unit square scaled to `s` pixels.
    const auto at = [s](float x, float y) { return Vector2(x * s, y * s); };
    const float u = s;
    switch (icon) {
        case UiIcon::SpeakerOn:
        case UiIcon::SpeakerOff: {
            float d = Box(p, at(0.24f, 0.5f), at(0.09f, 0.12f), 0.02f * u);
            d = std::min(d, Triangle(p, at(0.22f, 0.5f), at(0.52f, 0.82f), at(0.52f, 0.18f)));
            d = std::min(d, Box(p, at(0.46f, 0.5f), at(0.06f, 0.32f), 0.02f * u));
            if (icon == UiIcon::SpeakerOn) {
                d = std::min(d, ArcRight(p, at(0.52f, 0.5f), 0.16f * u, 0.07f * u, 0.8f));
                d = std::min(d, ArcRight(p, at(0.52f, 0.5f), 0.31f * u, 0.07f * u, 0.8f));
            } else {
                // Two crossed strokes take the place of the sound waves.
                d = std::min(d, Capsule(p, at(0.64f, 0.36f), at(0.9f, 0.64f), 0.045f * u));
                d = std::min(d, Capsule(p, at(0.64f, 0.64f), at(0.9f, 0.36f), 0.045f * u));
            }
            return d;
        }
        case UiIcon::Pause:
            return std::min(Box(p, at(0.35f, 0.5f), at(0.09f, 0.3f), 0.04f * u),
                            Box(p, at(0.65f, 0.5f), at(0.09f, 0.3f), 0.04f * u));
        case UiIcon::Play:
            return Triangle(p, at(0.3f, 0.2f), at(0.3f, 0.8f), at(0.8f, 0.5f));
        case UiIcon::Hand: {
            // A pointing hand, fingertip at the top centre.
            float d = Capsule(p, at(0.45f, 0.5f), at(0.45f, 0.86f), 0.085f * u);          // index finger
            d = std::min(d, Box(p, at(0.56f, 0.36f), at(0.2f, 0.2f), 0.1f * u));          // palm
            d = std::min(d, Capsule(p, at(0.6f, 0.5f), at(0.62f, 0.6f), 0.07f * u));      // middle knuckle
            d = std::min(d, Capsule(p, at(0.72f, 0.48f), at(0.74f, 0.56f), 0.065f * u));  // ring knuckle
            d = std::min(d, Capsule(p, at(0.34f, 0.32f), at(0.22f, 0.46f), 0.07f * u));   // thumb
            d = std::min(d, Box(p, at(0.58f, 0.12f), at(0.16f, 0.08f), 0.03f * u));       // cuff
            return d;
        }
        case UiIcon::Reticle: {
            // The absolute value turns the disc into a ring, here from 0.265 to 0.335 of the
            // icon's size.
            float d = std::fabs(Circle(p, at(0.5f, 0.5f), 0.3f * u)) - 0.035f * u;
            d = std::min(d, Circle(p, at(0.5f, 0.5f), 0.05f * u));
            d = std::min(d, Capsule(p, at(0.5f, 0.04f), at(0.5f, 0.24f), 0.035f * u));
            d = std::min(d, Capsule(p, at(0.5f, 0.76f), at(0.5f, 0.96f), 0.035f * u));
            d = std::min(d, Capsule(p, at(0.04f, 0.5f), at(0.24f, 0.5f), 0.035f * u));
            d = std::min(d, Capsule(p, at(0.76f, 0.5f), at(0.96f, 0.5f), 0.035f * u));
            return d;
        }
        case UiIcon::DragArrows: {
            float d = Capsule(p, at(0.2f, 0.5f), at(0.8f, 0.5f), 0.04f * u);
            d = std::min(d, Triangle(p, at(0.04f, 0.5f), at(0.22f, 0.66f), at(0.22f, 0.34f)));
            d = std::min(d, Triangle(p, at(0.96f, 0.5f), at(0.78f, 0.66f), at(0.78f, 0.34f)));
            return d;
        }
    }
    // Reached only by a value outside the enum; a distance of 1 everywhere gives zero coverage, an
    // empty picture.
    return 1.0f;
}

}  // namespace

std::shared_ptr<const engine::Sprite> UiSprites::RoundedRect(int width, int height, int radius) {
    width *= DETAIL;
    height *= DETAIL;
    radius *= DETAIL;
    // Limits the corner to half the shorter side: 200 x 80 with radius 60 becomes 400 x 160 with
    // 120, cut to 80.
    const float r = static_cast<float>(std::min({radius, width / 2, height / 2}));
    const Vector2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // The outline is drawn half a pixel inside the texture, leaving room for the edge's ramp.
    return Cached(fmt::format("rounded {0}x{1} r{2}", width, height, radius), width, height,
                  [half, r](Vector2 p) { return Box(p, half, half - Vector2(0.5f), r); });
}

std::shared_ptr<const engine::Sprite> UiSprites::Disc(int diameter) {
    diameter *= DETAIL;
    const float r = static_cast<float>(diameter) * 0.5f;
    return Cached(fmt::format("disc {0}", diameter), diameter, diameter,
                  [r](Vector2 p) { return Circle(p, Vector2(r), r - 0.5f); });
}

std::shared_ptr<const engine::Sprite> UiSprites::Ring(int diameter, int thickness) {
    diameter *= DETAIL;
    thickness *= DETAIL;
    // The ring grows inward from the outer edge. Diameter 50 and thickness 4 give 100 pixels and t
    // = 8: the middle line lies at 45.5 and the ring covers 41.5 to 49.5.
    const float r = static_cast<float>(diameter) * 0.5f;
    const float t = static_cast<float>(thickness);
    return Cached(fmt::format("ring {0} {1}", diameter, thickness), diameter, diameter, [r, t](Vector2 p) {
        return std::fabs(Circle(p, Vector2(r), r - 0.5f - t * 0.5f)) - t * 0.5f;
    });
}

std::shared_ptr<const engine::Sprite> UiSprites::VerticalShade(int height, bool opaqueAtTop) {
    const float h = static_cast<float>(height);
    // The distance is used as a ramp: coverage = 0.5 - d eases from 0 at one end to 1 at the other.
    return Cached(fmt::format("shade {0} {1}", height, opaqueAtTop), 4, height, [h, opaqueAtTop](Vector2 p) {
        const float t = opaqueAtTop ? p.y / h : 1.0f - p.y / h;
        // Draw turns this into a coverage of t squared, so halfway along the shade is only a
        // quarter opaque.
        return 0.5f - t * t;
    });
}

// The size is taken directly as texture pixels, not multiplied by DETAIL: 64 gives a 64 x 64
// texture.
std::shared_ptr<const engine::Sprite> UiSprites::Icon(UiIcon icon, int size) {
    const float s = static_cast<float>(size);
    return Cached(fmt::format("icon {0} {1}", static_cast<int>(icon), size), size, size,
                  [icon, s](Vector2 p) { return IconShape(icon, p, s); });
}

}  // namespace freefall

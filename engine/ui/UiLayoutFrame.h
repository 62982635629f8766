#pragma once
// The placed rectangle of one layout node: its size, pivot and the affine map from its
// local space (origin at the pivot) to its canvas's surface (screen pixels for overlay
// canvases, the canvas object's local plane for world-space canvases).
#include <glm/mat3x3.hpp>

#include "engine/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

struct UiLayoutFrame {
    glm::mat3 toSurface{1.0f};
    Vector2 size{0.0f};
    Vector2 pivot{0.5f};
    bool worldSpace = false;

    UiRect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    Vector2 ToSurface(const Vector2& local) const {
        const glm::vec3 p = toSurface * glm::vec3(local, 1.0f);
        return {p.x, p.y};
    }
    // Surface pixels per local unit (area-preserving average of both axes).
    float SurfaceScale() const {
        const float det = toSurface[0][0] * toSurface[1][1] - toSurface[1][0] * toSurface[0][1];
        return std::sqrt(std::abs(det));
    }
};

}  // namespace engine

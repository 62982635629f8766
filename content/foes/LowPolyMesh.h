#pragma once
// Collects flat-shaded, vertex-coloured solids into one mesh: every face gets its own
// vertices and its own normal, so the shading shows the facets. Solids are boxes and
// tapered boxes (eight corners); faces point outwards whatever order the corners come in.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace freefall {

class LowPolyMesh {
public:
    // A box of `size` centred on `center`, turned by `rotation` about its centre.
    LowPolyMesh& Box(const engine::Vector3& center, const engine::Vector3& size, const engine::Color& color,
                     const engine::Quaternion& rotation = engine::IDENTITY_ROTATION);
    // A box tapering from `from` to `to`: its cross-section is `sizeFrom` at one end and
    // `sizeTo` at the other, the first size measured along `widthAxis` (made square to the
    // segment), the second across both.
    LowPolyMesh& Tapered(const engine::Vector3& from, const engine::Vector3& to,
                         const engine::Vector2& sizeFrom, const engine::Vector2& sizeTo,
                         const engine::Color& color, const engine::Vector3& widthAxis = engine::Vec3::Right);
    // Eight corners: four round one end, then the four round the other, in the same turn.
    LowPolyMesh& Hexahedron(const std::array<engine::Vector3, 8>& corners, const engine::Color& color);

    // Faces turned towards the ground on the solids added from now on take `color`
    // instead (a plane's lighter belly); none goes back to one colour per solid.
    LowPolyMesh& Underside(std::optional<engine::Color> color);

    size_t TriangleCount() const { return m_indices.size() / 3; }
    // The mesh with every position multiplied by `scale`.
    std::shared_ptr<engine::Mesh> Build(float scale = 1.0f) const;

private:
    void Face(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, const engine::Vector3& inside, const engine::Color& color);
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const engine::Vector3& normal);

    std::vector<engine::Vector3> m_positions;
    std::vector<engine::Vector3> m_normals;
    std::vector<engine::Color> m_colors;
    std::vector<uint32_t> m_indices;
    std::optional<engine::Color> m_underside;
};

}  // namespace freefall

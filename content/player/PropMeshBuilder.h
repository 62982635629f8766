#pragma once
// Collects flat-shaded, vertex-coloured faces for the player's small props (the
// pistol, the canopy): every face gets vertices of its own, so each keeps one colour
// and one normal and the light breaks on the edges as low-poly art wants.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace freefall {

class PropMeshBuilder {
public:
    // A triangle or a convex quad, facing along `normal` (the winding follows it).
    void AddFace(std::span<const engine::Vector3> corners, const engine::Vector3& normal,
                 const engine::Color& color);
    // The same face seen from both sides.
    void AddTwoSidedFace(std::span<const engine::Vector3> corners, const engine::Vector3& normal,
                         const engine::Color& color);
    // A box of `size` around `center`, turned by `rotation` about its centre.
    void AddBox(const engine::Vector3& center, const engine::Vector3& size, const engine::Color& color,
                const engine::Quaternion& rotation = engine::IDENTITY_ROTATION);

    size_t FaceCount() const { return m_faces; }
    std::shared_ptr<engine::Mesh> Build() const;

private:
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, const engine::Vector3& facing);

    std::vector<engine::Vector3> m_positions;
    std::vector<engine::Vector3> m_normals;
    std::vector<engine::Color> m_colors;
    std::vector<uint32_t> m_indices;
    size_t m_faces = 0;
};

}  // namespace freefall

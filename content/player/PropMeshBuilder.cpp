/*
 * Gathers coloured faces into parallel position, normal and colour lists plus an index list, and
 * turns them into a mesh on request. Boxes and two-sided faces are broken down into calls to
 * AddFace, which in turn hands its triangles to AddTriangle to settle their winding. The three
 * vertex lists grow together, one entry each per corner, so one index serves them all.
 */
#include "content/player/PropMeshBuilder.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace freefall {

using engine::Vector3;

void PropMeshBuilder::AddFace(std::span<const Vector3> corners, const Vector3& normal,
                              const engine::Color& color) {
    // Checked before anything is stored, so a refused face leaves the lists and the face count
    // untouched.
    if (corners.size() != 3 && corners.size() != 4) {
        engine::Log::Warning("PropMeshBuilder: a face needs 3 or 4 corners, not {0}; skipped",
                             corners.size());
        return;
    }
    // Taken before the corners are pushed, so it is the index of this face's first vertex.
    const auto first = static_cast<uint32_t>(m_positions.size());
    // The given normal may have any length but zero, as it also decides the winding.
    const Vector3 facing = engine::Normalized(normal);
    for (const Vector3& corner : corners) {
        m_positions.push_back(corner);
        m_normals.push_back(facing);
        m_colors.push_back(color);
    }
    // A quad is split along the diagonal from its first corner: with first = 8 the triangles are
    // 8, 9, 10 and 8, 10, 11. The corners must therefore go round the face in order.
    AddTriangle(first, first + 1, first + 2, facing);
    if (corners.size() == 4) AddTriangle(first, first + 2, first + 3, facing);
    ++m_faces;
}

// Reads the corners back from the position list, so they must be stored before this is called.
void PropMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& facing) {
    // The renderer's front faces are those whose (b - a) x (c - a) runs along their normal.
    const Vector3 cross = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
    // Corners (0,0,0), (1,0,0), (0,1,0) give a cross product along +z. With a facing of -z the dot
    // product is -1, so the last two swap and the triangle turns round.
    if (glm::dot(cross, facing) < 0.0f) std::swap(b, c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

// Each side gets its own vertices because the normals are opposite; the pair counts as two faces.
void PropMeshBuilder::AddTwoSidedFace(std::span<const Vector3> corners, const Vector3& normal,
                                      const engine::Color& color) {
    AddFace(corners, normal, color);
    AddFace(corners, -normal, color);
}

void PropMeshBuilder::AddBox(const Vector3& center, const Vector3& size, const engine::Color& color,
                             const engine::Quaternion& rotation) {
    const Vector3 half = size * 0.5f;
    const auto at = [&](float x, float y, float z) {
        return center + engine::Rotate(rotation, Vector3{x * half.x, y * half.y, z * half.z});
    };
    // Each side: its outward axis and the four corners around it.
    const std::array<Vector3, 6> axes{engine::Vec3::Right, engine::Vec3::Left,    engine::Vec3::Up,
                                      engine::Vec3::Down,  engine::Vec3::Forward, engine::Vec3::Back};
    for (const Vector3& axis : axes) {
        // Two axes across the side, so the corners go round it in order.
        const Vector3 u = std::abs(axis.y) > 0.5f ? engine::Vec3::Right : engine::Vec3::Up;
        // For the right side u is up and v is forward, both at right angles to the axis.
        const Vector3 v = glm::cross(axis, u);
        std::array<Vector3, 4> corners;
        // This order walks round the edge of the side. Swapping two entries would cross the quad
        // over itself.
        const std::array<std::array<float, 2>, 4> signs{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (size_t i = 0; i < 4; ++i) {
            // In units of half the box: the right side gives (1,-1,-1), (1,1,-1), (1,1,1),
            // (1,-1,1). The size and rotation are applied afterwards.
            const Vector3 local = axis + u * signs[i][0] + v * signs[i][1];
            corners[i] = at(local.x, local.y, local.z);
        }
        AddFace(corners, engine::Rotate(rotation, axis), color);
    }
}

// The lists are kept, so more faces can be added and a larger mesh built later.
std::shared_ptr<engine::Mesh> PropMeshBuilder::Build() const {
    return engine::Mesh::FromVertexLists(m_positions, m_indices, m_normals, {}, m_colors);
}

}  // namespace freefall

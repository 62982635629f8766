/*
 * Turns boxes and tapered segments into eight corners, which Hexahedron splits into six quads.
 * Face works out one outward normal per quad and stores four vertices of its own for it, and
 * Triangle adds the indices in the matching winding. The vertex lists grow with each solid until
 * Build copies them into a mesh, so calls can be chained and the colour set by Underside affects
 * later solids only.
 */
#include "content/foes/LowPolyMesh.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace freefall {

using engine::Vector3;

LowPolyMesh& LowPolyMesh::Box(const Vector3& center, const Vector3& size, const engine::Color& color,
                              const engine::Quaternion& rotation) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> corners{
        Vector3{-h.x, -h.y, -h.z}, Vector3{h.x, -h.y, -h.z}, Vector3{h.x, h.y, -h.z},
        Vector3{-h.x, h.y, -h.z},  Vector3{-h.x, -h.y, h.z}, Vector3{h.x, -h.y, h.z},
        Vector3{h.x, h.y, h.z},    Vector3{-h.x, h.y, h.z},
    };
    // Rotates about the origin first and shifts afterwards; the other way round the box would
    // swing about the origin instead of its own centre.
    for (Vector3& corner : corners) corner = center + rotation * corner;
    return Hexahedron(corners, color);
}

LowPolyMesh& LowPolyMesh::Tapered(const Vector3& from, const Vector3& to, const engine::Vector2& sizeFrom,
                                  const engine::Vector2& sizeTo, const engine::Color& color,
                                  const Vector3& widthAxis) {
    const Vector3 along = to - from;
    const float length = engine::Magnitude(along);
    // Without a length there is no direction to build on, so the segment adds nothing. Written
    // this way, the test also catches a length that is not a number.
    if (!(length > 0.0f)) return *this;
    const Vector3 forward = along / length;
    // Removes the part of the hint that runs along the segment. With the hint (1, 0, 0) and
    // forward (0.6, 0, 0.8), (0.64, 0, -0.48) is left, which normalises to (0.8, 0, -0.6), square
    // to forward.
    Vector3 width = widthAxis - forward * glm::dot(widthAxis, forward);
    // A remainder this short cannot be normalised reliably. The replacement is crossed with Up
    // unless the segment itself is nearly vertical, where that product would vanish too.
    if (engine::SqrMagnitude(width) < 1e-8f) {
        // The hint runs along the segment: any square axis will do.
        width = std::fabs(forward.y) < 0.9f ? glm::cross(engine::Vec3::Up, forward)
                                            : glm::cross(engine::Vec3::Forward, forward);
    }
    width = engine::Normalized(width);
    const Vector3 across = glm::cross(forward, width);
    // Both ends are walked in the same turn, so corner i of one ring faces corner i + 4 of the
    // other, as Hexahedron expects.
    const auto ring = [&](const Vector3& at, const engine::Vector2& size, Vector3* out) {
        const Vector3 w = width * (size.x * 0.5f);
        const Vector3 a = across * (size.y * 0.5f);
        out[0] = at - w - a;
        out[1] = at + w - a;
        out[2] = at + w + a;
        out[3] = at - w + a;
    };
    std::array<Vector3, 8> corners;
    ring(from, sizeFrom, corners.data());
    ring(to, sizeTo, corners.data() + 4);
    return Hexahedron(corners, color);
}

LowPolyMesh& LowPolyMesh::Underside(std::optional<engine::Color> color) {
    m_underside = color;
    return *this;
}

LowPolyMesh& LowPolyMesh::Hexahedron(const std::array<Vector3, 8>& c, const engine::Color& color) {
    // The mean of the corners lies inside a convex solid, which lets Face tell outwards from
    // inwards.
    Vector3 inside{0.0f};
    for (const Vector3& corner : c) inside += corner;
    inside /= 8.0f;
    Face(c[0], c[1], c[2], c[3], inside, color);
    Face(c[4], c[5], c[6], c[7], inside, color);
    for (int i = 0; i < 4; ++i) {
        // Wraps round the ring: the last side uses corners 3, 0, 4 and 7.
        const int j = (i + 1) % 4;
        Face(c[i], c[j], c[j + 4], c[i + 4], inside, color);
    }
    return *this;
}

void LowPolyMesh::Face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& inside, const engine::Color& color) {
    // Newell's normal copes with quads that are not quite flat and with a collapsed edge.
    const Vector3 points[4] = {a, b, c, d};
    // The sum's length is twice the quad's area: a unit square in the XY plane gives a z of 2 or
    // -2, depending on the corner order.
    Vector3 normal{0.0f};
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = points[i];
        const Vector3& q = points[(i + 1) % 4];
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
    }
    if (engine::SqrMagnitude(normal) < 1e-12f) return;  // a face with no area
    normal = engine::Normalized(normal);
    const Vector3 centre = (a + b + c + d) * 0.25f;
    // Points the normal away from the solid's middle, so callers need not care about the corner
    // order.
    if (glm::dot(normal, centre - inside) < 0.0f) normal = -normal;
    // Only faces that look mostly down: the flanks keep the solid's own colour.
    const engine::Color& shown = m_underside && normal.y < -0.6f ? *m_underside : color;
    const auto first = static_cast<uint32_t>(m_positions.size());
    for (const Vector3& p : points) {
        m_positions.push_back(p);
        m_normals.push_back(normal);
        m_colors.push_back(shown);
    }
    // Splits the quad along its first diagonal. If two corners coincide, one triangle may drop out
    // while the other still fills the face.
    Triangle(first, first + 1, first + 2, normal);
    Triangle(first, first + 2, first + 3, normal);
}

void LowPolyMesh::Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& normal) {
    const Vector3 turn = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
    if (engine::SqrMagnitude(turn) < 1e-14f) return;  // a corner collapsed onto another
    m_indices.push_back(a);
    // The mesh's front faces follow their normals.
    if (glm::dot(turn, normal) < 0.0f) {
        m_indices.push_back(c);
        m_indices.push_back(b);
    } else {
        m_indices.push_back(b);
        m_indices.push_back(c);
    }
}

// Scales a copy, so the same builder can be built again at another size. The normals are passed on
// as they are, since a uniform positive scale does not turn them.
std::shared_ptr<engine::Mesh> LowPolyMesh::Build(float scale) const {
    std::vector<Vector3> positions = m_positions;
    for (Vector3& p : positions) p *= scale;
    return engine::Mesh::FromVertexLists(std::move(positions), m_indices, m_normals, {}, m_colors);
}

}  // namespace freefall

/*
 * Builds a textured strip of quads along a path, each point widened sideways across both the path
 * and the view. Build and BuildFacing differ only in the view direction they give BuildTowards,
 * which measures the path, lays a left and right vertex per point and joins neighbouring pairs
 * with triangles. The finished lists are swapped into the mesh, so every build must write every
 * element it keeps.
 */
#include "engine/render/RibbonMesh.h"

#include <algorithm>

namespace engine {
namespace {
// Compared with squared lengths, so it stands for a length of about one millionth of a unit.
constexpr float MIN_LENGTH_SQUARED = 1e-12f;

// Some direction across `tangent`, for a ribbon seen exactly edge-on from the start.
Vector3 AnyPerpendicularToTangent(const Vector3& tangent) {
    // The cross product vanishes when the path runs straight up or down; the right axis cannot be
    // parallel to it as well. The result is not unit length, so the caller normalizes it.
    const Vector3 side = glm::cross(tangent, Vec3::Up);
    return SqrMagnitude(side) > MIN_LENGTH_SQUARED ? side : glm::cross(tangent, Vec3::Right);
}
}  // namespace

RibbonMesh::RibbonMesh() : m_mesh(std::make_shared<Mesh>()) {}

RibbonMesh::RibbonMesh(const RibbonMesh&) : RibbonMesh() {}

Matrix4 RibbonMesh::Model() const {
    return TRS(m_pivot, IDENTITY_ROTATION, Vec3::One);
}

Bounds RibbonMesh::BoundsOf(const std::vector<RibbonPoint>& points, const Vector3& fallback) {
    if (points.empty()) return Bounds(fallback, Vec3::Zero);
    Vector3 min = points.front().position;
    Vector3 max = min;
    // Starting at zero keeps negative widths from shrinking the box. Widths 1 and 3 pad it by 1.5
    // on every side.
    float widest = 0.0f;
    for (const RibbonPoint& point : points) {
        min = glm::min(min, point.position);
        max = glm::max(max, point.position);
        widest = std::max(widest, point.width);
    }
    const Vector3 pad{widest * 0.5f};
    return Bounds::FromMinMax(min - pad, max + pad);
}

void RibbonMesh::Empty() {
    Lists& lists = m_lists;
    lists.positions.clear();
    lists.normals.clear();
    lists.uvs.clear();
    lists.colors.clear();
    lists.indices.clear();
    // A mesh that is already empty is left untouched.
    if (m_mesh->VertexCount() != 0)
        m_mesh->SwapData(lists.positions, lists.indices, lists.normals, lists.uvs, lists.colors);
}

void RibbonMesh::Build(const Vector3& eye, bool closed) {
    BuildTowards(eye, nullptr, closed);
}

void RibbonMesh::BuildFacing(const Vector3& direction, bool closed) {
    const Vector3 facing = Normalized(direction);
    BuildTowards(Vec3::Zero, SqrMagnitude(facing) > 0.0f ? &facing : &Vec3::Back, closed);
}

void RibbonMesh::BuildTowards(const Vector3& eye, const Vector3* facing, bool closed) {
    const size_t count = m_points.size();
    // The first real step along the path stands in wherever points repeat.
    Vector3 tangent{0.0f};
    float length = 0.0f;
    // With no points, `count - 1` wraps round to a huge number; the `count >= 2` test in the loop
    // keeps it from being used. Four points give three segments open and four closed, the last one
    // leading back to point 0.
    const size_t segments = closed ? count : count - 1;
    for (size_t i = 0; count >= 2 && i < segments; ++i) {
        const Vector3 step = m_points[(i + 1) % count].position - m_points[i].position;
        if (SqrMagnitude(tangent) == 0.0f && SqrMagnitude(step) > MIN_LENGTH_SQUARED)
            tangent = Normalized(step);
        length += Magnitude(step);
    }
    if (count < 2 || SqrMagnitude(tangent) == 0.0f) {
        Empty();
        return;
    }
    m_pivot = BoundsOf(m_points, Vec3::Zero).center;

    Lists& lists = m_lists;
    const size_t vertexCount = (closed ? count + 1 : count) * 2;
    lists.positions.resize(vertexCount);
    lists.normals.resize(vertexCount);
    lists.uvs.resize(vertexCount);
    lists.colors.resize(vertexCount);
    // Six indices per segment, one segment fewer than vertex pairs: four open points make 8
    // vertices and 18 indices, four closed ones 10 and 24.
    lists.indices.resize(vertexCount / 2 * 6 - 6);

    Vector3 side{0.0f};
    float travelled = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const RibbonPoint& point = m_points[i];
        const bool first = i == 0;
        const bool last = i + 1 == count;
        const Vector3& previous = !first   ? m_points[i - 1].position
                                  : closed ? m_points[count - 1].position
                                           : point.position;
        const Vector3& next = !last    ? m_points[i + 1].position
                              : closed ? m_points[0].position
                                       : point.position;
        // Skipped for the first point, whose `previous` in a closed ribbon is the last point. A
        // closed unit square gets u of 0, 0.25, 0.5 and 0.75, and the repeated pair below gets 1.
        if (!first) travelled += Distance(previous, point.position);

        // Spans both neighbours, so a corner takes a direction between its two segments. Where
        // they coincide, the tangent of the point before is kept.
        const Vector3 along = next - previous;
        if (SqrMagnitude(along) > MIN_LENGTH_SQUARED) tangent = Normalized(along);
        const Vector3 view = facing != nullptr ? *facing : Normalized(eye - point.position);
        const Vector3 across = glm::cross(tangent, view);
        // Where the path points straight along the view there is no sideways direction, so the
        // last good side carries on and the strip does not flip. Only a ribbon that starts this
        // way needs an arbitrary one.
        if (SqrMagnitude(across) > MIN_LENGTH_SQUARED) {
            side = Normalized(across);
        } else if (SqrMagnitude(side) == 0.0f) {
            side = Normalized(AnyPerpendicularToTangent(tangent));
        }

        const Vector3 half = side * (std::max(point.width, 0.0f) * 0.5f);
        const float u = length > 0.0f ? travelled / length : 0.0f;
        const size_t left = i * 2;
        lists.positions[left] = point.position - half - m_pivot;
        lists.positions[left + 1] = point.position + half - m_pivot;
        lists.normals[left] = lists.normals[left + 1] = view;
        lists.uvs[left] = Vector2{u, 0.0f};
        lists.uvs[left + 1] = Vector2{u, 1.0f};
        lists.colors[left] = lists.colors[left + 1] = point.color;
    }
    if (closed) {
        // The first pair again at the end, so the texture runs once round without a jump back.
        const size_t end = count * 2;
        for (size_t k = 0; k < 2; ++k) {
            lists.positions[end + k] = lists.positions[k];
            lists.normals[end + k] = lists.normals[k];
            lists.uvs[end + k] = Vector2{1.0f, lists.uvs[k].y};
            lists.colors[end + k] = lists.colors[k];
        }
    }
    // Left is point - side, right is point + side, side = tangent x view: these two
    // triangles per segment wind clockwise as seen from the eye (front faces).
    for (size_t s = 0, out = 0; s + 1 < vertexCount / 2; ++s) {
        const uint32_t left = static_cast<uint32_t>(s * 2);
        const uint32_t right = left + 1;
        const uint32_t nextLeft = left + 2;
        const uint32_t nextRight = left + 3;
        // The first segment has left 0, right 1, next left 2 and next right 3, giving triangles 0,
        // 3, 2 and 0, 1, 3.
        for (uint32_t index : {left, nextRight, nextLeft, left, right, nextRight})
            lists.indices[out++] = index;
    }
    m_mesh->SwapData(lists.positions, lists.indices, lists.normals, lists.uvs, lists.colors);
}

}  // namespace engine

/*
 * Turns a list of points into a ribbon mesh for one camera at a time and queues it as a single
 * draw item. AppendDrawItems moves the points to world space, gives each a width and colour by its
 * distance along the line, and lets the ribbon build the triangles. The item points at the mesh
 * inside this renderer, which the next call rebuilds, so it has to be used before then.
 * WorldBounds works from the points alone and does not need a built ribbon.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// The material is made on first use and then shared, so editing it changes each line that still
// draws with it.
std::shared_ptr<Material> DefaultLineMaterial() {
    // "Sprite" is unlit, textured by vertex colour and seen from both sides.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Sprite");
        m->SetName("Default Line");
        m->SetMode(RenderingMode::Transparent);
        return m;
    }();
    return material;
}
}  // namespace

LineRenderer::LineRenderer() {
    SetSharedMaterial(DefaultLineMaterial());
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    m_positions.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::GetPosition(size_t index) const {
    if (index >= m_positions.size()) {
        Log::Error("LineRenderer '{0}': point {1} asked for, the line has {2}", Owner().Name(), index,
                   m_positions.size());
        return Vec3::Zero;
    }
    return m_positions[index];
}

void LineRenderer::SetPosition(size_t index, const Vector3& position) {
    if (index >= m_positions.size()) {
        Log::Error("LineRenderer '{0}': point {1} set, the line has {2}", Owner().Name(), index,
                   m_positions.size());
        return;
    }
    m_positions[index] = position;
}

float LineRenderer::WidthAt(float t) const {
    t = Clamp01(t);
    // widthMultiplier acts only on the curve, not on the start and end widths. Without keys,
    // widths 0.2 and 0.6 give 0.3 at t = 0.25. A negative result becomes 0.
    if (widthCurve.Length() > 0) return std::max(widthCurve.Evaluate(t) * widthMultiplier, 0.0f);
    return std::max(LerpUnclamped(startWidth, endWidth, t), 0.0f);
}

Color LineRenderer::ColorAt(float t) const {
    return colorGradient.Evaluate(t);
}

Vector3 LineRenderer::WorldPoint(const Vector3& point) const {
    return useWorldSpace ? point : GetTransform().TransformPoint(point);
}

Bounds LineRenderer::WorldBounds() const {
    if (m_positions.empty()) return Bounds(GetTransform().Position(), Vec3::Zero);
    Vector3 min = WorldPoint(m_positions.front());
    Vector3 max = min;
    for (const Vector3& point : m_positions) {
        const Vector3 world = WorldPoint(point);
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
    float widest = 0.0f;
    if (widthCurve.Length() > 0) {
        // The curve may peak between its keys: sample it as densely as the draw does, and a bit more.
        const size_t samples = std::max<size_t>(m_positions.size(), 32);
        // The <= takes in both ends, t = 0 and t = 1.
        for (size_t i = 0; i <= samples; ++i) widest = std::max(widest, WidthAt(float(i) / float(samples)));
    } else {
        widest = std::max({startWidth, endWidth, 0.0f});
    }
    // The ribbon reaches half its width to either side of the path and may turn any way, so the
    // half is added on every axis: a widest width of 0.4 pads by 0.2.
    const Vector3 pad{widest * 0.5f};
    return Bounds::FromMinMax(min - pad, max + pad);
}

void LineRenderer::AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    if (material == nullptr || m_positions.size() < 2) return;

    std::vector<RibbonPoint>& points = m_ribbon.Points();
    points.clear();
    float length = 0.0f;
    for (const Vector3& position : m_positions) {
        const Vector3 world = WorldPoint(position);
        if (!points.empty()) length += Distance(points.back().position, world);
        points.push_back(RibbonPoint{world});
    }
    // The closing segment counts towards the length, so on a looped unit square the last point
    // sits at t = 0.75 rather than 1.
    if (loop) length += Distance(points.back().position, points.front().position);
    // Width and colour follow the distance along the line, so uneven spacing does not bend them.
    float travelled = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) travelled += Distance(points[i - 1].position, points[i].position);
        // Points at x = 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide the length is 0
        // and the index is used instead; the early return for fewer than two points keeps that
        // divisor above zero.
        const float t = length > 0.0f ? travelled / length : float(i) / float(points.size() - 1);
        points[i].width = WidthAt(t);
        points[i].color = ColorAt(t);
    }

    // This facing ignores the camera position, while the other branch has to be rebuilt for each
    // viewpoint.
    if (alignment == LineAlignment::TransformZ) {
        m_ribbon.BuildFacing(-GetTransform().Forward(), loop);
    } else {
        m_ribbon.Build(camera.GetTransform().Position(), loop);
    }
    if (m_ribbon.GetMesh().TriangleCount() == 0) return;
    out.push_back(DrawItem{&m_ribbon.GetMesh(), material, m_ribbon.Model(), SortingOrder()});
}

}  // namespace engine

/*
 * Records where an object has been and draws those points as a ribbon. Each late frame Record fits
 * the ring to maxPoints, drops expired points and may add the current position. AppendDrawItems
 * then turns the kept points, oldest first, plus a live head into ribbon points and builds the
 * mesh for the camera's position. m_first and m_count define the live part of the ring, and code
 * outside the recording steps reads it through At.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
std::shared_ptr<Material> DefaultTrailMaterial() {
    // One material serves every trail that keeps the default, so a change to it shows on all of
    // them.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Sprite");
        m->SetName("Default Trail");
        m->SetMode(RenderingMode::Transparent);
        return m;
    }();
    return material;
}
}  // namespace

TrailRenderer::TrailRenderer() {
    SetSharedMaterial(DefaultTrailMaterial());
}

// Settings only: the copy starts with an empty ring, so it does not inherit the path of the
// original.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      time(other.time),
      minVertexDistance(other.minVertexDistance),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      widthCurve(other.widthCurve),
      widthMultiplier(other.widthMultiplier),
      colorGradient(other.colorGradient),
      emitting(other.emitting),
      maxPoints(other.maxPoints) {}

double TrailRenderer::Now() const {
    return GetWorld().GetTime().GameTime();
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear();
}

void TrailRenderer::OnLateFrame() {
    Record();
}

void TrailRenderer::Clear() {
    m_first = 0;
    m_count = 0;
}

void TrailRenderer::FitRing() {
    // At least two slots, which also keeps the modulo by the ring's size from dividing by zero.
    const size_t capacity = static_cast<size_t>(std::max(maxPoints, 2));
    if (m_ring.size() == capacity) return;
    // A new capacity keeps the newest points that fit, oldest first again.
    std::vector<TrailPoint> ring(capacity);
    const size_t kept = std::min(m_count, capacity);
    // Skips the oldest points when shrinking: 5 points into 3 slots copies indices 2, 3 and 4.
    for (size_t i = 0; i < kept; ++i) ring[i] = At(m_count - kept + i);
    m_ring.swap(ring);
    m_first = 0;
    m_count = kept;
}

void TrailRenderer::DropExpired(double now) {
    // A microsecond of slack, so a point lives `time` of summed frame steps, not one frame more.
    const double life = std::max(time, 0.0f) - 1e-6;
    // Points are appended in time order, so the loop can stop at the first one still alive. A
    // `time` of 0 gives a slightly negative life, which empties the trail.
    while (m_count > 0 && now - At(0).birth >= life) {
        m_first = (m_first + 1) % m_ring.size();
        --m_count;
    }
}

void TrailRenderer::Record() {
    // Must come first: the ring has no slots until this has run, and the index arithmetic below
    // divides by its size.
    FitRing();
    const double now = Now();
    DropExpired(now);
    // Checked after the expiry step, so a trail that stopped emitting still fades out.
    if (!emitting || time <= 0.0f) return;
    const Vector3 here = GetTransform().Position();
    if (m_count > 0 && Distance(At(m_count - 1).position, here) < std::max(minVertexDistance, 0.0f)) return;
    // When full, the oldest slot is freed and reused. With 4 slots and m_first 3, m_first wraps to
    // 0, the count drops to 3 and the new point lands in slot 3.
    if (m_count == m_ring.size()) {
        m_first = (m_first + 1) % m_ring.size();
        --m_count;
    }
    m_ring[(m_first + m_count) % m_ring.size()] = TrailPoint{here, now};
    ++m_count;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_count) {
        Log::Error("TrailRenderer '{0}': point {1} asked for, the trail has {2}", Owner().Name(), index,
                   m_count);
        return Vec3::Zero;
    }
    return At(static_cast<size_t>(index)).position;
}

float TrailRenderer::AgeOf(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_count) return 0.0f;
    // Subtracted as doubles and narrowed afterwards, so a long-running clock does not cost
    // precision.
    return static_cast<float>(Now() - At(static_cast<size_t>(index)).birth);
}

float TrailRenderer::WidthAt(float age01) const {
    age01 = Clamp01(age01);
    if (widthCurve.Length() > 0) return std::max(widthCurve.Evaluate(age01) * widthMultiplier, 0.0f);
    return std::max(LerpUnclamped(startWidth, endWidth, age01), 0.0f);
}

Color TrailRenderer::ColorAt(float age01) const {
    return colorGradient.Evaluate(age01);
}

bool TrailRenderer::DrawsHead() const {
    // The head is left out when the newest point is exactly at the object, which would add a
    // segment of no length.
    return emitting && m_count > 0 && At(m_count - 1).position != GetTransform().Position();
}

Bounds TrailRenderer::WorldBounds() const {
    const Vector3 here = GetTransform().Position();
    if (m_count == 0) return Bounds(here, Vec3::Zero);
    Vector3 min = DrawsHead() ? here : At(0).position;
    Vector3 max = min;
    for (size_t i = 0; i < m_count; ++i) {
        min = glm::min(min, At(i).position);
        max = glm::max(max, At(i).position);
    }
    // Without a curve the width runs linearly between its two ends, so the larger end is the
    // widest; a curve is sampled at 33 even steps instead.
    float widest = std::max({startWidth, endWidth, 0.0f});
    if (widthCurve.Length() > 0) {
        widest = 0.0f;
        for (int i = 0; i <= 32; ++i) widest = std::max(widest, WidthAt(float(i) / 32.0f));
    }
    // The ribbon reaches half its width to either side of the path.
    const Vector3 pad{widest * 0.5f};
    return Bounds::FromMinMax(min - pad, max + pad);
}

void TrailRenderer::AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    // The check on `time` also protects the division by life below.
    if (material == nullptr || m_count == 0 || time <= 0.0f) return;
    const double now = Now();
    const double life = time;
    std::vector<RibbonPoint>& points = m_ribbon.Points();
    points.clear();
    for (size_t i = 0; i < m_count; ++i) {
        const TrailPoint& point = At(i);
        // With `time` 5, a point laid 2 seconds ago has age 0.4; widths from 0.1 to 0 then give
        // 0.06.
        const float age01 = static_cast<float>((now - point.birth) / life);
        points.push_back(RibbonPoint{point.position, WidthAt(age01), ColorAt(age01)});
    }
    if (DrawsHead()) points.push_back(RibbonPoint{GetTransform().Position(), WidthAt(0.0f), ColorAt(0.0f)});

    m_ribbon.Build(camera.GetTransform().Position());
    if (m_ribbon.GetMesh().TriangleCount() == 0) return;
    // The item points at m_ribbon's mesh, which the next call rebuilds.
    out.push_back(DrawItem{&m_ribbon.GetMesh(), material, m_ribbon.Model(), SortingOrder()});
}

}  // namespace engine

#pragma once
// A ribbon behind a moving object: each frame, once the object is `minVertexDistance`
// from the last point kept, its position becomes a new point; a point lives `time`
// game seconds. Width (start/end or a curve) and colour follow a point's age, 0 at
// the head and 1 where it expires; the head always reaches the object's current
// position while emitting. Points live in a ring of `maxPoints`: when it is full the
// oldest goes first, so a warmed-up trail allocates nothing. Enabling starts afresh.
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/RibbonMesh.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);

    // Authored settings.
    float time = 5.0f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.1f;  // at the head
    float endWidth = 0.0f;    // where points expire
    // Over 0..1 of a point's age; when it has keys it replaces start/end width.
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;  // scales the curve
    Gradient colorGradient;        // over 0..1 of a point's age
    bool emitting = true;          // off: no new points, the ones there age out
    int maxPoints = 256;

    // Drops every point (a pooled tracer reused elsewhere must not streak back).
    void Clear();
    // Points kept, oldest first; the live head at the object is not one of them.
    int PositionCount() const { return static_cast<int>(m_count); }
    Vector3 GetPosition(int index) const;
    // Seconds since point `index` (oldest first) was laid.
    float AgeOf(int index) const;

    float WidthAt(float age01) const;
    Color ColorAt(float age01) const;

    // Lays a point now if the object has moved far enough, and drops expired points;
    // the component does this every frame after animation.
    void Record();

    const Mesh& RibbonMeshData() const { return m_ribbon.GetMesh(); }

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

protected:
    void OnEnable() override;
    void OnLateFrame() override;

private:
    struct TrailPoint {
        Vector3 position{0.0f};
        double birth = 0.0;
    };
    const TrailPoint& At(size_t index) const { return m_ring[(m_first + index) % m_ring.size()]; }
    void FitRing();
    void DropExpired(double now);
    bool DrawsHead() const;
    double Now() const;

    std::vector<TrailPoint> m_ring;
    size_t m_first = 0;
    size_t m_count = 0;
    RibbonMesh m_ribbon;
};

}  // namespace engine

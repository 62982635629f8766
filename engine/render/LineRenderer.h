#pragma once
// A polyline drawn as a flat ribbon turned towards the camera being drawn: width
// from a start and end width, or from a curve over the line's length; colour from a
// gradient over the length. Points are in world space, or in the object's space when
// `useWorldSpace` is off (they move with it). Without a material of its own it draws
// with a shared transparent, unlit, vertex-coloured one; an opaque material draws opaque.
#include <memory>
#include <span>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/RibbonMesh.h"

namespace engine {

// How the ribbon turns about its path: towards the camera being drawn, or flat with its
// face looking along the object's -z (a ring on the ground, seen from any side).
enum class LineAlignment { View, TransformZ };

class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other) = default;

    // Authored settings.
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    LineAlignment alignment = LineAlignment::View;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    // Over 0..1 of the length; when it has keys it replaces start/end width.
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;  // scales the curve
    Gradient colorGradient;        // over 0..1 of the length

    size_t PositionCount() const { return m_positions.size(); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(size_t count) { m_positions.resize(count); }
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::span<const Vector3> positions);
    // An index past the end is logged and ignored (zero is read back).
    Vector3 GetPosition(size_t index) const;
    void SetPosition(size_t index, const Vector3& position);

    // Width and colour a fraction `t` (0..1) along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // The mesh of the last draw (for inspection; rebuilt for every camera drawn).
    const Mesh& RibbonMeshData() const { return m_ribbon.GetMesh(); }

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    Vector3 WorldPoint(const Vector3& point) const;

    std::vector<Vector3> m_positions;
    RibbonMesh m_ribbon;
};

}  // namespace engine

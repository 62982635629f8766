#pragma once
// A strip of quads through a list of points, turned about its own path so that its
// face looks at an eye point: how lines and trails are drawn. The owner fills the
// points (world space, a width and a colour each), then builds; the mesh is refilled
// in place, so a ribbon that keeps its size allocates nothing per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine {

struct RibbonPoint {
    Vector3 position{0.0f};
    float width = 1.0f;
    Color color = Colors::White;
};

class RibbonMesh {
public:
    RibbonMesh();
    // A copy has its own, empty mesh: the points are rebuilt by the owner anyway.
    RibbonMesh(const RibbonMesh& other);
    RibbonMesh& operator=(const RibbonMesh&) = delete;

    // Filled by the owner before Build; clear() keeps the storage.
    std::vector<RibbonPoint>& Points() { return m_points; }
    const std::vector<RibbonPoint>& Points() const { return m_points; }

    // Two vertices per point (plus the first pair again when `closed`), two triangles
    // per segment, front faces towards `eye`. Vertices are relative to the centre of
    // the points' bounds (Pivot), so the draw can be sorted by where the ribbon is.
    // Fewer than two points, or all in one place, leave the mesh empty.
    void Build(const Vector3& eye, bool closed = false);
    // The same with every face looking along `direction` (a ribbon lying flat in a
    // plane, whatever the eye); a zero direction faces -z.
    void BuildFacing(const Vector3& direction, bool closed = false);

    const Mesh& GetMesh() const { return *m_mesh; }
    Vector3 Pivot() const { return m_pivot; }
    // Model matrix of the built mesh: the pivot's translation.
    Matrix4 Model() const;

    // Box around the points, grown by half the widest width (a ribbon turned towards
    // any eye stays inside it); a point box at `fallback` when there are no points.
    static Bounds BoundsOf(const std::vector<RibbonPoint>& points, const Vector3& fallback);

private:
    struct Lists {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
    };
    void Empty();
    // Faces towards `eye`, or along `*facing` when given.
    void BuildTowards(const Vector3& eye, const Vector3* facing, bool closed);

    std::vector<RibbonPoint> m_points;
    std::shared_ptr<Mesh> m_mesh;
    Lists m_lists;  // filled on each build, then swapped with the mesh's
    Vector3 m_pivot{0.0f};
};

}  // namespace engine

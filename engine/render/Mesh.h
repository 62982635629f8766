#pragma once
// Triangles with positions, normals, UVs and colours, plus procedural shapes.
// Front faces wind clockwise seen from the front (left-handed world); the
// procedural shapes follow that, meshes from vertex lists keep the caller's order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    // Missing normals are computed, missing UVs are zero, missing colours are white.
    // Indices must name existing vertices and come in threes; otherwise it is logged and the mesh left empty.
    static std::shared_ptr<Mesh> FromVertexLists(std::vector<Vector3> positions,
                                                 std::vector<uint32_t> indices,
                                                 std::vector<Vector3> normals = {},
                                                 std::vector<Vector2> uvs = {},
                                                 std::vector<Color> colors = {});
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vec3::One);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along +y; `height` includes both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // In the xz plane, facing +y.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);
    // In the xy plane, facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2{1.0f});

    const std::vector<Vector3>& Positions() const { return m_positions; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Vector2>& Uvs() const { return m_uvs; }
    const std::vector<Color>& Colors() const { return m_colors; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    size_t VertexCount() const { return m_positions.size(); }
    size_t TriangleCount() const { return m_indices.size() / 3; }
    const Bounds& LocalBounds() const { return m_bounds; }

    // Replaces every list at once, with the checks of FromVertexLists.
    bool SetData(std::vector<Vector3> positions, std::vector<uint32_t> indices,
                 std::vector<Vector3> normals = {}, std::vector<Vector2> uvs = {},
                 std::vector<Color> colors = {});
    // For meshes rebuilt every frame: like SetData with every list given in full, but
    // the mesh takes the lists by swapping and hands back its previous ones, emptied
    // with their storage kept, for the next fill; so refilling allocates nothing once
    // the lists are large enough.
    bool SwapData(std::vector<Vector3>& positions, std::vector<uint32_t>& indices,
                  std::vector<Vector3>& normals, std::vector<Vector2>& uvs, std::vector<Color>& colors);
    void RecalculateNormals();
    void RecalculateBounds();

    uint64_t Id() const { return m_id; }
    uint64_t Version() const { return m_version; }

private:
    void MakeFrontFacesFollowNormals();
    void Reject(const std::string& why);

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<Color> m_colors;
    std::vector<uint32_t> m_indices;
    Bounds m_bounds;
    uint64_t m_id;
    uint64_t m_version = 1;
};

}  // namespace engine

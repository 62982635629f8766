#pragma once
// Triangles with positions, normals, UVs and colours, plus procedural shapes.
// A skinned mesh also carries per-vertex bone weights, one bind pose per bone and
// named blend shapes (per-vertex offsets mixed in by weight).
// Front faces wind clockwise seen from the front (left-handed world); the
// procedural shapes follow that, meshes from vertex lists keep the caller's order.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/BoneWeights.h"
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

    // The skinning vertex shader holds this many bone matrices.
    static constexpr size_t MAX_BONES = 64;

    // One BoneWeights per vertex; every index below bindPoses.size() (at most MAX_BONES).
    // Weights are renormalised to sum to 1; negative, non-finite or all-zero weights are
    // refused. Both lists empty removes the skin. On a refusal it is logged and the
    // previous skin stays.
    bool SetSkin(std::vector<BoneWeights> weights, std::vector<Matrix4> bindPoses);
    void ClearSkin();
    bool IsSkinned() const { return !m_bindPoses.empty(); }
    const std::vector<BoneWeights>& BoneWeightsList() const { return m_boneWeights; }
    // Per bone: the inverse of the bone's local-to-world times the renderer's local-to-world at bind time.
    const std::vector<Matrix4>& BindPoses() const { return m_bindPoses; }
    size_t BoneCount() const { return m_bindPoses.size(); }
    static std::vector<Matrix4> BindPosesFrom(std::span<const Matrix4> boneLocalToWorld,
                                              const Matrix4& rendererLocalToWorld);

    // Linear-blend skinning on the CPU, the same sum the vertex shader makes: Σ wᵢ·paletteᵢ·v,
    // where paletteᵢ = boneᵢ.LocalToWorld · bindPoseᵢ. An unskinned mesh or a short palette
    // leaves the position as it is.
    Vector3 SkinnedPosition(size_t vertex, std::span<const Matrix4> palette) const;
    void SkinnedPositions(std::span<const Matrix4> palette, std::vector<Vector3>& out) const;
    // Per bone: the box, in the bone's own space at bind time, around every vertex it moves,
    // grown to hold every blend shape at full weight; empty for bones that move no vertex.
    // Skinned world bounds are the union of these boxes placed at the bones.
    std::vector<std::optional<Bounds>> BoneBounds() const;

    // One position delta per vertex, normal deltas empty or one per vertex; names are unique
    // and not empty. The new shape's index, or -1 (logged).
    int AddBlendShape(std::string name, std::vector<Vector3> positionDeltas,
                      std::vector<Vector3> normalDeltas = {});
    void ClearBlendShapes();
    size_t BlendShapeCount() const { return m_blendShapes.size(); }
    // Empty for an index out of range.
    const std::string& BlendShapeName(size_t index) const;
    int BlendShapeIndex(std::string_view name) const;
    // Empty for an index out of range; normal deltas also empty when the shape has none.
    std::span<const Vector3> BlendShapePositionDeltas(size_t index) const;
    std::span<const Vector3> BlendShapeNormalDeltas(size_t index) const;

    uint64_t Id() const { return m_id; }
    uint64_t Version() const { return m_version; }
    // Changes only with the bone weights, so a re-shaped mesh keeps its uploaded skin.
    uint64_t SkinVersion() const { return m_skinVersion; }

private:
    void MakeFrontFacesFollowNormals();
    void Reject(const std::string& why);
    // After new vertex data: skin and shapes made for another vertex count go (logged).
    void DropSkinOfOtherVertexCount();

    struct BlendShape {
        std::string name;
        std::vector<Vector3> positionDeltas;
        std::vector<Vector3> normalDeltas;
    };

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uvs;
    std::vector<Color> m_colors;
    std::vector<uint32_t> m_indices;
    std::vector<BoneWeights> m_boneWeights;
    std::vector<Matrix4> m_bindPoses;
    std::vector<BlendShape> m_blendShapes;
    Bounds m_bounds;
    uint64_t m_id;
    uint64_t m_version = 1;
    uint64_t m_skinVersion = 1;
};

}  // namespace engine

#pragma once
// Draws a skinned mesh deformed by its bones: each vertex follows up to four bone
// objects (linear-blend skinning on the GPU from a palette of bone matrices), and
// the BlendShapes component on the same object mixes in the mesh's blend shapes.
// Bounds come from the bones, so culling follows a moving character headless too.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class BlendShapes;
class HumanoidSkeleton;
class SceneObject;

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    // `bones` in the order of the mesh's bind poses; the root bone is the top of the
    // skeleton, for code that moves the whole figure (bounds always come from every bone).
    SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        std::vector<Ref<SceneObject>> bones, Ref<SceneObject> rootBone = nullptr);
    // The copy deforms its own copy of the mesh; its bones are the copied hierarchy's.
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::vector<Ref<SceneObject>>& Bones() const { return m_bones; }
    void SetBones(std::vector<Ref<SceneObject>> bones);
    // The standard humanoid's bones in HumanoidBone order, as its skinned meshes list them.
    static std::vector<Ref<SceneObject>> BonesOf(const HumanoidSkeleton& skeleton);
    const Ref<SceneObject>& RootBone() const { return m_rootBone; }
    void SetRootBone(Ref<SceneObject> rootBone) { m_rootBone = std::move(rootBone); }

    // Bind poses that make the bones' current placement the rest pose of the mesh as it
    // sits under this renderer now; for building a skin (Mesh::SetSkin).
    std::vector<Matrix4> CurrentBindPoses() const;
    // One matrix per bind pose: bone local-to-world times bind pose, in world space. A bone
    // that is missing or destroyed holds its vertices at rest under this renderer.
    std::span<const Matrix4> UpdatePalette();

    // The mesh drawn now: the shared one, or, while a blend shape weighs anything, this
    // renderer's copy with the shapes applied (rebuilt only when a weight changes).
    const Mesh* DeformedMesh();
    // The weight (0..1) last applied for the mesh's shape `index`.
    float AppliedBlendShapeWeight(size_t index) const;

    Bounds WorldBounds() const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void MapBlendShapes(const BlendShapes* shapes);
    bool ReadBlendShapeWeights();
    void ApplyBlendShapes();
    const std::vector<std::optional<Bounds>>& BoneBounds() const;

    std::shared_ptr<Mesh> m_mesh;
    std::vector<Ref<SceneObject>> m_bones;
    Ref<SceneObject> m_rootBone;
    std::vector<Matrix4> m_palette;
    bool m_warnedBones = false;

    // Per bone of the mesh, the box of its vertices in its space (Mesh::BoneBounds).
    mutable std::vector<std::optional<Bounds>> m_boneBounds;
    mutable uint64_t m_boundsMeshId = 0;
    mutable uint64_t m_boundsMeshVersion = 0;

    // The mesh's shapes matched to the BlendShapes component's by name, once per change.
    const BlendShapes* m_mappedShapes = nullptr;
    size_t m_mappedShapeCount = 0;
    uint64_t m_mappedMeshId = 0;
    uint64_t m_mappedMeshVersion = 0;
    std::vector<int> m_shapeSlots;  // mesh shape -> component index, or -1
    std::vector<float> m_weights;   // 0..1 per mesh shape, as applied
    bool m_anyWeight = false;
    std::shared_ptr<Mesh> m_deformed;
    uint64_t m_deformedFrom = 0;  // version of m_mesh the copy was made from
    std::vector<Vector3> m_scratchPositions, m_scratchNormals;
    std::vector<Vector2> m_scratchUvs;
    std::vector<Color> m_scratchColors;
    std::vector<uint32_t> m_scratchIndices;
};

}  // namespace engine

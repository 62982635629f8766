/*
 * Turns a mesh, its bones and its blend shape weights into one draw item. AppendDrawItems first
 * asks DeformedMesh for the geometry, which reads the weights and reblends a private copy only
 * when needed, and then has UpdatePalette compute the bone matrices. The item holds plain pointers
 * to that mesh and palette, so both stay owned here. WorldBounds runs separately from cached
 * per-bone boxes. Caches taken from the mesh are checked against its id or version, so edits to a
 * shared mesh are picked up on the next use.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"

namespace engine {
namespace {}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                         std::vector<Ref<SceneObject>> bones, Ref<SceneObject> rootBone)
    : m_mesh(std::move(mesh)), m_bones(std::move(bones)), m_rootBone(std::move(rootBone)) {
    SetSharedMaterial(std::move(material));
}

// Only the inputs are copied. The palette, the caches and the deformed mesh start empty and are
// rebuilt on demand, so two renderers never write blend shapes into the same copy.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), m_mesh(other.m_mesh), m_bones(other.m_bones), m_rootBone(other.m_rootBone) {}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    // DeformedMesh compares only version and vertex count, not the mesh id, so a different mesh
    // that matches in both would keep showing the old copy if it were not dropped here.
    m_deformed.reset();
    m_warnedBones = false;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<SceneObject>> bones) {
    m_bones = std::move(bones);
    m_warnedBones = false;
}

std::vector<Ref<SceneObject>> SkinnedMeshRenderer::BonesOf(const HumanoidSkeleton& skeleton) {
    std::vector<Ref<SceneObject>> bones;
    bones.reserve(HUMANOID_BONE_COUNT);
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
        bones.emplace_back(skeleton.Bone(info.bone));
    return bones;
}

std::vector<Matrix4> SkinnedMeshRenderer::CurrentBindPoses() const {
    std::vector<Matrix4> boneMatrices;
    boneMatrices.reserve(m_bones.size());
    for (const Ref<SceneObject>& bone : m_bones) {
        // An empty reference still adds a matrix, this renderer's own, so that later bones keep
        // their index.
        boneMatrices.push_back(bone ? bone->GetTransform().LocalToWorldMatrix()
                                    : GetTransform().LocalToWorldMatrix());
    }
    return Mesh::BindPosesFrom(boneMatrices, GetTransform().LocalToWorldMatrix());
}

// The span views m_palette, so the next call overwrites what an earlier result shows.
std::span<const Matrix4> SkinnedMeshRenderer::UpdatePalette() {
    if (!m_mesh || !m_mesh->IsSkinned()) {
        m_palette.clear();
        return m_palette;
    }
    const std::vector<Matrix4>& bindPoses = m_mesh->BindPoses();
    // Warned once per mesh or bone list, since this runs for every skinned draw; SetMesh and
    // SetBones arm the warning again.
    if (m_bones.size() != bindPoses.size() && !m_warnedBones) {
        Log::Warning("SkinnedMeshRenderer on '{0}': {1} bones for {2} bind poses", Owner().Name(),
                     m_bones.size(), bindPoses.size());
        m_warnedBones = true;
    }
    const Matrix4& rest = GetTransform().LocalToWorldMatrix();
    m_palette.resize(bindPoses.size());
    // The bind poses decide the length. With 3 bones and 5 bind poses, entries 3 and 4 take the
    // rest matrix; bones beyond the last bind pose are not read.
    for (size_t i = 0; i < bindPoses.size(); ++i) {
        const SceneObject* bone = i < m_bones.size() ? m_bones[i].Get() : nullptr;
        // Read right to left: the bind pose takes a vertex from mesh space into the bone's space,
        // then the bone's matrix takes it to the world. The rest matrix skips the bind pose
        // because it applies to mesh space directly.
        m_palette[i] = bone ? bone->GetTransform().LocalToWorldMatrix() * bindPoses[i] : rest;
    }
    return m_palette;
}

const std::vector<std::optional<Bounds>>& SkinnedMeshRenderer::BoneBounds() const {
    // Needs a mesh; WorldBounds returns before this call when there is none. Id and version are
    // both compared because either a swapped mesh or an edited one makes the boxes stale.
    if (m_boundsMeshId != m_mesh->Id() || m_boundsMeshVersion != m_mesh->Version()) {
        m_boneBounds = m_mesh->BoneBounds();
        m_boundsMeshId = m_mesh->Id();
        m_boundsMeshVersion = m_mesh->Version();
    }
    return m_boneBounds;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    const Matrix4& own = GetTransform().LocalToWorldMatrix();
    if (!m_mesh) {
        Bounds point;
        // Column 3 of the matrix is its translation, so without a mesh the bounds are centred on
        // the object.
        point.center = Vector3(own[3]);
        return point;
    }
    // An unskinned mesh draws at this renderer's transform, as a MeshRenderer would.
    if (!m_mesh->IsSkinned()) return m_mesh->LocalBounds().Transformed(own);

    // Every vertex lies in its bones' boxes placed at the bones, and a blend of bones
    // stays inside the box around all of them.
    const std::vector<std::optional<Bounds>>& boxes = BoneBounds();
    bool any = false;
    bool anyMissing = false;
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Tested before the bone itself, so a missing bone that has no box does not pull in the
        // rest bounds.
        if (!boxes[i]) continue;
        const SceneObject* bone = i < m_bones.size() ? m_bones[i].Get() : nullptr;
        if (bone == nullptr) {
            anyMissing = true;
            continue;
        }
        const Bounds placed = boxes[i]->Transformed(bone->GetTransform().LocalToWorldMatrix());
        // The first box replaces the zero start values instead of merging with them. Boxes
        // spanning 5..6 and 7..8 on x give 5..8; merging with zero would give 0..8 and drag in the
        // world origin.
        min = any ? glm::min(min, placed.Min()) : placed.Min();
        max = any ? glm::max(max, placed.Max()) : placed.Max();
        any = true;
    }
    // Vertices of missing bones stay at rest under this renderer.
    if (anyMissing || !any) {
        const Bounds rest = m_mesh->LocalBounds().Transformed(own);
        min = any ? glm::min(min, rest.Min()) : rest.Min();
        max = any ? glm::max(max, rest.Max()) : rest.Max();
    }
    return Bounds::FromMinMax(min, max);
}

void SkinnedMeshRenderer::MapBlendShapes(const BlendShapes* shapes) {
    const size_t count = shapes ? shapes->Count() : 0;
    // Looking names up is skipped while component, shape count and mesh are unchanged. The count
    // is part of the key so that shapes added to the same component are found.
    if (shapes == m_mappedShapes && count == m_mappedShapeCount && m_mappedMeshId == m_mesh->Id() &&
        m_mappedMeshVersion == m_mesh->Version()) {
        return;
    }
    m_mappedShapes = shapes;
    m_mappedShapeCount = count;
    m_mappedMeshId = m_mesh->Id();
    m_mappedMeshVersion = m_mesh->Version();
    m_shapeSlots.resize(m_mesh->BlendShapeCount());
    for (size_t i = 0; i < m_shapeSlots.size(); ++i) {
        // Without a component every slot becomes -1, which ReadBlendShapeWeights turns into weight
        // 0.
        m_shapeSlots[i] = shapes ? shapes->IndexOf(m_mesh->BlendShapeName(i)) : -1;
    }
}

bool SkinnedMeshRenderer::ReadBlendShapeWeights() {
    const BlendShapes* shapes = GetComponent<BlendShapes>();
    MapBlendShapes(shapes);
    // Compared before the resize, so a different number of shapes counts as a change even if every
    // weight is 0.
    bool changed = m_weights.size() != m_shapeSlots.size();
    m_weights.resize(m_shapeSlots.size(), 0.0f);
    m_anyWeight = false;
    for (size_t i = 0; i < m_shapeSlots.size(); ++i) {
        const int slot = m_shapeSlots[i];
        const float weight = slot >= 0 && shapes
                                 ? shapes->WeightAt(static_cast<size_t>(slot)) / BlendShapes::MAX_WEIGHT
                                 : 0.0f;
        changed |= weight != m_weights[i];
        m_weights[i] = weight;
        // Only positive weights count, matching ApplyBlendShapes, which skips the others.
        m_anyWeight |= weight > 0.0f;
    }
    return changed;
}

// Expects m_deformed to exist and m_weights to be current, as DeformedMesh arranges. Each run
// starts again from the base mesh, so weights do not pile up from one change to the next.
void SkinnedMeshRenderer::ApplyBlendShapes() {
    const Mesh& base = *m_mesh;
    const size_t count = base.VertexCount();
    m_scratchPositions.assign(base.Positions().begin(), base.Positions().end());
    m_scratchNormals.assign(base.Normals().begin(), base.Normals().end());
    bool normalsMoved = false;
    for (size_t s = 0; s < m_weights.size(); ++s) {
        const float w = m_weights[s];
        if (w <= 0.0f) continue;
        const std::span<const Vector3> positions = base.BlendShapePositionDeltas(s);
        // Deltas add up across shapes: weights 0.5 and 1 with deltas (0, 2, 0) and (1, 0, 0) move
        // the vertex by (1, 1, 0).
        for (size_t v = 0; v < count; ++v) m_scratchPositions[v] += w * positions[v];
        const std::span<const Vector3> normals = base.BlendShapeNormalDeltas(s);
        // Bounded by the delta list's own size, because a shape may carry no normal deltas.
        for (size_t v = 0; v < normals.size(); ++v) m_scratchNormals[v] += w * normals[v];
        normalsMoved |= !normals.empty();
    }
    if (normalsMoved) {
        // A sum of weighted deltas is generally not unit length, so the normals are rescaled once
        // after the last shape.
        for (Vector3& n : m_scratchNormals) n = Normalized(n);
    }
    // These lists do not deform, but the swap below exchanges all five, leaving old contents in
    // the scratch lists, so they are refilled each time.
    m_scratchUvs.assign(base.Uvs().begin(), base.Uvs().end());
    m_scratchColors.assign(base.Colors().begin(), base.Colors().end());
    m_scratchIndices.assign(base.Indices().begin(), base.Indices().end());
    // Swapping hands the copy's previous lists back for the next change: no allocation.
    m_deformed->SwapData(m_scratchPositions, m_scratchIndices, m_scratchNormals, m_scratchUvs,
                         m_scratchColors);
}

const Mesh* SkinnedMeshRenderer::DeformedMesh() {
    if (!m_mesh) return nullptr;
    if (m_mesh->BlendShapeCount() == 0) return m_mesh.get();
    bool changed = ReadBlendShapeWeights();
    // With no weight the shared mesh is drawn; the private copy is kept for when a weight returns.
    if (!m_anyWeight) return m_mesh.get();
    if (!m_deformed || m_deformedFrom != m_mesh->Version() ||
        m_deformed->VertexCount() != m_mesh->VertexCount()) {
        m_deformed = std::make_shared<Mesh>(*m_mesh);
        m_deformedFrom = m_mesh->Version();
        // A fresh copy is still undeformed, so the shapes must be applied even if no weight
        // changed.
        changed = true;
    }
    if (changed) ApplyBlendShapes();
    return m_deformed.get();
}

float SkinnedMeshRenderer::AppliedBlendShapeWeight(size_t index) const {
    return index < m_weights.size() ? m_weights[index] : 0.0f;
}

void SkinnedMeshRenderer::AppendDrawItems(const Camera&, std::vector<DrawItem>& out) {
    const Material* material = ActiveMaterial();
    if (!m_mesh || material == nullptr || m_mesh->TriangleCount() == 0) return;
    const Mesh* mesh = DeformedMesh();
    DrawItem item{mesh, material, GetTransform().LocalToWorldMatrix(), SortingOrder()};
    if (mesh->IsSkinned()) {
        const std::span<const Matrix4> palette = UpdatePalette();
        // Borrowed from m_palette: the item is valid only until the next UpdatePalette or the end
        // of this renderer.
        item.palette = palette.data();
        item.paletteSize = static_cast<uint32_t>(palette.size());
    }
    out.push_back(item);
}

}  // namespace engine

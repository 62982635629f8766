// The skin half of Mesh: bone weights, bind poses, blend shapes and CPU skinning.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Used on blend shape deltas, where one NaN or infinity would spread into each position it is
// mixed into.
bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why this vertex's influences cannot be used, or empty; renormalises them in place.
std::string NormaliseWeights(BoneWeights& influence, size_t boneCount) {
    float sum = 0.0f;
    for (size_t k = 0; k < 4; ++k) {
        const float w = influence.weights[k];
        if (!std::isfinite(w) || w < 0.0f) return fmt::format("weight {0} is negative or not a number", w);
        // Checked even when the weight is zero, so every stored index can be used on the palette
        // without another test.
        if (influence.boneIndices[k] >= boneCount)
            return fmt::format("bone index {0} but only {1} bind poses", influence.boneIndices[k], boneCount);
        sum += w;
    }
    // No weight is negative at this point, so a zero sum means all four are zero; dividing by it
    // would give NaN. Otherwise 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0.
    if (sum <= 0.0f) return "all four weights are zero";
    for (float& w : influence.weights) w /= sum;
    return {};
}

}  // namespace

// Works on its own copies of the lists and assigns the members only after every check has passed,
// which is how a refusal leaves the previous skin whole.
bool Mesh::SetSkin(std::vector<BoneWeights> weights, std::vector<Matrix4> bindPoses) {
    if (weights.empty() && bindPoses.empty()) {
        ClearSkin();
        return true;
    }
    std::string problem;
    if (weights.size() != VertexCount()) {
        problem = fmt::format("{0} bone weights for {1} vertices", weights.size(), VertexCount());
    } else if (bindPoses.empty() || bindPoses.size() > MAX_BONES) {
        problem = fmt::format("{0} bind poses (1 to {1} allowed)", bindPoses.size(), MAX_BONES);
    }
    // Skipped when the sizes were already wrong, and stops at the first bad vertex, so a single
    // problem is logged.
    for (size_t v = 0; problem.empty() && v < weights.size(); ++v) {
        const std::string why = NormaliseWeights(weights[v], bindPoses.size());
        if (!why.empty()) problem = fmt::format("vertex {0}: {1}", v, why);
    }
    if (!problem.empty()) {
        Log::Error("Mesh skin rejected: {0}", problem);
        return false;
    }
    m_boneWeights = std::move(weights);
    m_bindPoses = std::move(bindPoses);
    // Both counters move: one marks the mesh as changed, the other tells users of the weights that
    // their uploaded skin is out of date.
    ++m_version;
    ++m_skinVersion;
    return true;
}

void Mesh::ClearSkin() {
    // With no skin to remove the versions stay put, so nothing is uploaded again for no reason.
    if (m_bindPoses.empty() && m_boneWeights.empty()) return;
    m_boneWeights.clear();
    m_bindPoses.clear();
    ++m_version;
    ++m_skinVersion;
}

std::vector<Matrix4> Mesh::BindPosesFrom(std::span<const Matrix4> boneLocalToWorld,
                                         const Matrix4& rendererLocalToWorld) {
    std::vector<Matrix4> poses;
    poses.reserve(boneLocalToWorld.size());
    // Takes a mesh vertex to world space and then into the bone. With the bone at x = 3 and the
    // renderer at x = 1, a vertex at 0 lands at -2. In the bind pose the bone's matrix cancels its
    // inverse, leaving the renderer's own placement, so skinned results are in world space.
    for (const Matrix4& bone : boneLocalToWorld) poses.push_back(glm::inverse(bone) * rendererLocalToWorld);
    return poses;
}

// The vertex index is not checked and must be below VertexCount().
Vector3 Mesh::SkinnedPosition(size_t vertex, std::span<const Matrix4> palette) const {
    const Vector4 rest(m_positions[vertex], 1.0f);
    // SetSkin kept every bone index below the number of bind poses, so this one size test covers
    // the palette lookups below.
    if (!IsSkinned() || palette.size() < m_bindPoses.size()) return Vector3(rest);
    const BoneWeights& influence = m_boneWeights[vertex];
    Vector4 sum(0.0f);
    for (size_t k = 0; k < 4; ++k) {
        // Zero weights are skipped to save a matrix product. Weights 0.75 and 0.25 on bones that
        // carry the vertex to x = 4 and x = 8 give 3 + 2 = 5.
        if (influence.weights[k] != 0.0f)
            sum += influence.weights[k] * (palette[influence.boneIndices[k]] * rest);
    }
    return Vector3(sum);
}

void Mesh::SkinnedPositions(std::span<const Matrix4> palette, std::vector<Vector3>& out) const {
    // Resizing the caller's vector lets its storage be reused from call to call.
    out.resize(m_positions.size());
    for (size_t v = 0; v < m_positions.size(); ++v) out[v] = SkinnedPosition(v, palette);
}

std::vector<std::optional<Bounds>> Mesh::BoneBounds() const {
    std::vector<std::optional<Bounds>> boxes(m_bindPoses.size());
    if (!IsSkinned()) return boxes;
    for (size_t v = 0; v < m_positions.size(); ++v) {
        // A shape at full weight can carry the vertex this far from where it rests.
        float shapeReach = 0.0f;
        // Adds up lengths and ignores direction, which covers all shapes at full weight together:
        // deltas of length 0.1 and 0.2 give a reach of 0.3.
        for (const BlendShape& shape : m_blendShapes) shapeReach += glm::length(shape.positionDeltas[v]);
        const BoneWeights& influence = m_boneWeights[v];
        for (size_t k = 0; k < 4; ++k) {
            if (influence.weights[k] <= 0.0f) continue;
            const size_t bone = influence.boneIndices[k];
            const Matrix4& bind = m_bindPoses[bone];
            const Vector3 inBone(bind * Vector4(m_positions[v], 1.0f));
            // The shape offsets are in mesh space; the bind pose may scale them.
            const float scale = std::max({glm::length(Vector3(bind[0])), glm::length(Vector3(bind[1])),
                                          glm::length(Vector3(bind[2]))});
            // The reach pads every axis alike: 0.3 with a bind scale of 2 adds 0.6 on each side.
            const Vector3 reach(shapeReach * scale);
            // The first vertex starts the box, so a bone that moves no vertex keeps an empty
            // optional.
            if (!boxes[bone]) boxes[bone] = Bounds::FromMinMax(inBone - reach, inBone + reach);
            boxes[bone]->Encapsulate(Bounds::FromMinMax(inBone - reach, inBone + reach));
        }
    }
    return boxes;
}

int Mesh::AddBlendShape(std::string name, std::vector<Vector3> positionDeltas,
                        std::vector<Vector3> normalDeltas) {
    std::string problem;
    // The first failing test decides the message. Empty normal deltas pass, since all_of is true
    // for an empty range.
    if (name.empty()) {
        problem = "it has no name";
    } else if (BlendShapeIndex(name) >= 0) {
        problem = "the mesh already has a shape of that name";
    } else if (positionDeltas.size() != VertexCount()) {
        problem = fmt::format("{0} position deltas for {1} vertices", positionDeltas.size(), VertexCount());
    } else if (!normalDeltas.empty() && normalDeltas.size() != VertexCount()) {
        problem = fmt::format("{0} normal deltas for {1} vertices", normalDeltas.size(), VertexCount());
    } else if (!std::all_of(positionDeltas.begin(), positionDeltas.end(), IsFinite) ||
               !std::all_of(normalDeltas.begin(), normalDeltas.end(), IsFinite)) {
        problem = "a delta is not a number";
    }
    if (!problem.empty()) {
        // The name is still intact here because the moves happen only after acceptance.
        Log::Error("Blend shape '{0}' rejected: {1}", name, problem);
        return -1;
    }
    m_blendShapes.push_back(BlendShape{std::move(name), std::move(positionDeltas), std::move(normalDeltas)});
    // The weights are unchanged, so the skin version stays and the uploaded skin remains usable.
    ++m_version;
    return static_cast<int>(m_blendShapes.size() - 1);
}

void Mesh::ClearBlendShapes() {
    if (m_blendShapes.empty()) return;
    m_blendShapes.clear();
    ++m_version;
}

const std::string& Mesh::BlendShapeName(size_t index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::string none;
    return index < m_blendShapes.size() ? m_blendShapes[index].name : none;
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < m_blendShapes.size(); ++i) {
        if (m_blendShapes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::span<const Vector3> Mesh::BlendShapePositionDeltas(size_t index) const {
    if (index >= m_blendShapes.size()) return {};
    // A view into the shape's own storage, not a copy; it must not be kept past ClearBlendShapes
    // or new vertex data that drops the shape.
    return m_blendShapes[index].positionDeltas;
}

std::span<const Vector3> Mesh::BlendShapeNormalDeltas(size_t index) const {
    if (index >= m_blendShapes.size()) return {};
    return m_blendShapes[index].normalDeltas;
}

void Mesh::DropSkinOfOtherVertexCount() {
    const size_t count = m_positions.size();
    // A skin survives new vertex data with the same vertex count, so a mesh can be re-shaped
    // without setting it again.
    if (!m_boneWeights.empty() && m_boneWeights.size() != count) {
        Log::Warning("Mesh skin dropped: it was made for {0} vertices, the mesh now has {1}",
                     m_boneWeights.size(), count);
        m_boneWeights.clear();
        m_bindPoses.clear();
        ++m_skinVersion;
    }
    // Testing the position deltas is enough, as AddBlendShape accepts normal deltas only when
    // empty or of the same length.
    const auto stale = [count](const BlendShape& shape) { return shape.positionDeltas.size() != count; };
    const auto dropped = std::count_if(m_blendShapes.begin(), m_blendShapes.end(), stale);
    if (dropped > 0) {
        Log::Warning("Mesh dropped {0} blend shapes made for another vertex count", dropped);
        m_blendShapes.erase(std::remove_if(m_blendShapes.begin(), m_blendShapes.end(), stale),
                            m_blendShapes.end());
    }
}

}  // namespace engine

/*
 * Holds triangle geometry as parallel per-vertex lists plus an index list, and keeps them
 * consistent by checking new data before storing it. SetData and SwapData both go through
 * ProblemWith; on failure Reject empties the mesh, and on success the skin data is matched to the
 * new vertex count and the bounds are rebuilt. SetData fills in missing optional lists, while
 * SwapData demands them all and trades buffers with the caller. Changes of data raise m_version,
 * and ids come from an atomic counter.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {
std::atomic<uint64_t> s_nextMeshId{1};
}

Mesh::Mesh() : m_id(s_nextMeshId++) {}

// The copy gets its own id, and the version counters are not carried over.
Mesh::Mesh(const Mesh& other)
    : m_positions(other.m_positions),
      m_normals(other.m_normals),
      m_uvs(other.m_uvs),
      m_colors(other.m_colors),
      m_indices(other.m_indices),
      m_boneWeights(other.m_boneWeights),
      m_bindPoses(other.m_bindPoses),
      m_blendShapes(other.m_blendShapes),
      m_bounds(other.m_bounds),
      m_id(s_nextMeshId++) {}

// The result of SetData is not passed on: with bad lists the caller still gets a mesh, but an
// empty one.
std::shared_ptr<Mesh> Mesh::FromVertexLists(std::vector<Vector3> positions, std::vector<uint32_t> indices,
                                            std::vector<Vector3> normals, std::vector<Vector2> uvs,
                                            std::vector<Color> colors) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetData(std::move(positions), std::move(indices), std::move(normals), std::move(uvs),
                  std::move(colors));
    return mesh;
}

namespace {

// Why these lists cannot make a mesh, or empty; empty optional lists are allowed.
std::string ProblemWith(size_t count, const std::vector<uint32_t>& indices, size_t normals, size_t uvs,
                        size_t colors) {
    if (indices.size() % 3 != 0)
        return fmt::format("{0} indices is not a whole number of triangles", indices.size());
    // Checking each index here is what lets the normal and winding loops index m_positions
    // unchecked.
    for (uint32_t index : indices) {
        if (index >= count) return fmt::format("index {0} but only {1} vertices", index, count);
    }
    if (normals != 0 && normals != count) return "normal count differs from vertex count";
    if (uvs != 0 && uvs != count) return "UV count differs from vertex count";
    if (colors != 0 && colors != count) return "colour count differs from vertex count";
    return {};
}

}  // namespace

// Old contents are dropped as well, so a failed update never leaves the previous shape in place.
// Both versions rise because geometry and skin data have changed.
void Mesh::Reject(const std::string& why) {
    Log::Error("Mesh data rejected: {0}", why);
    m_positions.clear();
    m_normals.clear();
    m_uvs.clear();
    m_colors.clear();
    m_indices.clear();
    m_boneWeights.clear();
    m_bindPoses.clear();
    m_blendShapes.clear();
    m_bounds = Bounds{};
    ++m_version;
    ++m_skinVersion;
}

bool Mesh::SetData(std::vector<Vector3> positions, std::vector<uint32_t> indices,
                   std::vector<Vector3> normals, std::vector<Vector2> uvs, std::vector<Color> colors) {
    // Taken before the move below, which leaves `positions` unspecified.
    const size_t count = positions.size();
    const std::string problem = ProblemWith(count, indices, normals.size(), uvs.size(), colors.size());
    if (!problem.empty()) {
        Reject(problem);
        return false;
    }

    m_positions = std::move(positions);
    m_indices = std::move(indices);
    m_uvs = uvs.empty() ? std::vector<Vector2>(count, Vector2{0.0f}) : std::move(uvs);
    m_colors = colors.empty() ? std::vector<Color>(count, Colors::White) : std::move(colors);
    if (normals.empty()) {
        // Reads m_positions and m_indices, so both must be stored first. It raises m_version
        // itself, so this path raises it twice.
        RecalculateNormals();
    } else {
        m_normals = std::move(normals);
    }
    DropSkinOfOtherVertexCount();
    RecalculateBounds();
    ++m_version;
    return true;
}

// For callers that rebuild a mesh often: they get the mesh's former buffers back, emptied but with
// their capacity, and can refill them without allocating. On rejection the caller's lists stay as
// they were, though the mesh is emptied.
bool Mesh::SwapData(std::vector<Vector3>& positions, std::vector<uint32_t>& indices,
                    std::vector<Vector3>& normals, std::vector<Vector2>& uvs, std::vector<Color>& colors) {
    const size_t count = positions.size();
    std::string problem = ProblemWith(count, indices, normals.size(), uvs.size(), colors.size());
    // Runs only if no problem was found yet, so the more specific message is kept. ProblemWith
    // accepts empty optional lists, which a swap could not fill in.
    if (problem.empty() && (normals.size() != count || uvs.size() != count || colors.size() != count)) {
        problem = "every list must have one entry per vertex";
    }
    if (!problem.empty()) {
        Reject(problem);
        return false;
    }
    m_positions.swap(positions);
    m_indices.swap(indices);
    m_normals.swap(normals);
    m_uvs.swap(uvs);
    m_colors.swap(colors);
    positions.clear();
    indices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    DropSkinOfOtherVertexCount();
    RecalculateBounds();
    ++m_version;
    return true;
}

void Mesh::RecalculateNormals() {
    m_normals.assign(m_positions.size(), Vector3{0.0f});
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const Vector3& a = m_positions[m_indices[i]];
        const Vector3& b = m_positions[m_indices[i + 1]];
        const Vector3& c = m_positions[m_indices[i + 2]];
        // Clockwise front faces: the front normal is cross(b - a, c - a) in this world.
        const Vector3 faceNormal = glm::cross(b - a, c - a);
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // lets large faces weigh more: right-angled triangles with legs of 2 and of 1 count 4 to
        // 1. Vertices at the same place but with different indices are not merged, which keeps
        // hard edges.
        for (int k = 0; k < 3; ++k) m_normals[m_indices[i + k]] += faceNormal;
    }
    for (Vector3& normal : m_normals) normal = Normalized(normal);
    ++m_version;
}

void Mesh::RecalculateBounds() {
    if (m_positions.empty()) {
        // Without this case front() would be called on an empty vector.
        m_bounds = Bounds{};
        return;
    }
    Vector3 min = m_positions.front();
    Vector3 max = min;
    for (const Vector3& p : m_positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    m_bounds = Bounds::FromMinMax(min, max);
}

void Mesh::MakeFrontFacesFollowNormals() {
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const Vector3& a = m_positions[m_indices[i]];
        const Vector3& b = m_positions[m_indices[i + 1]];
        const Vector3& c = m_positions[m_indices[i + 2]];
        // The sum is not divided by three, as only the sign of the dot product matters.
        const Vector3 averageNormal =
            m_normals[m_indices[i]] + m_normals[m_indices[i + 1]] + m_normals[m_indices[i + 2]];
        // Swapping two corners reverses the winding. A face normal of (0, 0, -1) against a sum of
        // (0, 0, 3) gives -3, so the triangle is turned; at exactly 0 it stays as it is.
        if (glm::dot(glm::cross(b - a, c - a), averageNormal) < 0.0f)
            std::swap(m_indices[i + 1], m_indices[i + 2]);
    }
}

}  // namespace engine

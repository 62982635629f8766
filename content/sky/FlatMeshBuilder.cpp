/*
 * Collects coloured triangles and turns them into a mesh with hard edges. Triangle is the one
 * place that adds vertices: Quad and Blob both end there, and it appends three positions, three
 * normals and three colours together, so the lists stay equally long. No vertex is shared between
 * triangles, since each needs its own face's normal and colour. Build leaves the lists as they
 * are, so more can be added afterwards.
 */
#include "content/sky/FlatMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "engine/Random.h"
#include "engine/render/Mesh.h"

namespace freefall {

namespace {

using engine::Vector3;

struct Icosphere {
    std::vector<Vector3> corners;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Starts from 12 corners and 20 faces; each level splits every face in four. One level gives 42
// corners and 80 faces, three give 642 and 1280.
Icosphere MakeIcosphere(int subdivisions) {
    // The golden ratio, about 1.618: with it the corners below form a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Icosphere sphere;
    sphere.corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    sphere.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                    {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (Vector3& corner : sphere.corners) corner = engine::Normalized(corner);
    for (int level = 0; level < subdivisions; ++level) {
        // Remembers the middle of each split edge, so the two faces along it share one corner.
        // With two separate corners there, Blob's jitter would pull them apart and open a crack.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        const auto middle = [&sphere, &middles](uint32_t a, uint32_t b) {
            // Neighbouring faces walk their common edge in opposite directions, so the key is
            // sorted: 5-2 and 2-5 find the same entry.
            const std::pair<uint32_t, uint32_t> key{std::min(a, b), std::max(a, b)};
            const auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            // Normalizing lifts the middle of the edge out onto the unit sphere, and makes halving
            // the sum unnecessary.
            sphere.corners.push_back(engine::Normalized(sphere.corners[a] + sphere.corners[b]));
            const auto index = static_cast<uint32_t>(sphere.corners.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> split;
        split.reserve(sphere.faces.size() * 4);
        for (const auto& [a, b, c] : sphere.faces) {
            const uint32_t ab = middle(a, b);
            const uint32_t bc = middle(b, c);
            const uint32_t ca = middle(c, a);
            split.push_back({a, ab, ca});
            split.push_back({b, bc, ab});
            split.push_back({c, ca, bc});
            split.push_back({ab, bc, ca});
        }
        sphere.faces = std::move(split);
    }
    return sphere;
}

}  // namespace

void FlatMeshBuilder::Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                               const engine::Color& color, const engine::Vector3& outward) {
    engine::Vector3 normal = glm::cross(b - a, c - a);
    // Degenerate slivers would only add black specks.
    if (engine::SqrMagnitude(normal) < 1e-12f) return;
    // Swapping b and c along with the normal keeps winding and normal in agreement. For a (0,0,0),
    // b (1,0,0), c (0,1,0) the normal is +z; if outward is -z, the order becomes a, c, b and the
    // normal -z.
    const bool flip = glm::dot(normal, outward) < 0.0f;
    if (flip) normal = -normal;
    normal = engine::Normalized(normal);
    m_positions.push_back(a);
    m_positions.push_back(flip ? c : b);
    m_positions.push_back(flip ? b : c);
    for (int i = 0; i < 3; ++i) {
        m_normals.push_back(normal);
        m_colors.push_back(color);
    }
}

void FlatMeshBuilder::Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                           const engine::Vector3& d, const engine::Color& color,
                           const engine::Vector3& outward) {
    // Split along the diagonal a-c, so the corners must run round the edge in order. If c and d
    // coincide, the second half is degenerate and gets dropped, leaving one triangle.
    Triangle(a, b, c, color, outward);
    Triangle(a, c, d, color, outward);
}

void FlatMeshBuilder::Blob(const Vector3& centre, const Vector3& radii, int subdivisions, float jitter,
                           float floor, engine::Random& random,
                           const std::function<engine::Color(const Vector3& normal)>& colour) {
    Icosphere sphere = MakeIcosphere(std::clamp(subdivisions, 0, 3));
    std::vector<Vector3> points;
    points.reserve(sphere.corners.size());
    for (const Vector3& corner : sphere.corners) {
        // One draw per shared corner, so faces stay joined; a jitter of 0.12 puts it at 0.88 to
        // 1.12 of the radius. More corners use up more draws and change whatever the same
        // generator makes next.
        Vector3 point = corner * (1.0f + random.Range(-jitter, jitter));
        // The floor is measured on the unit sphere, before the radii apply: -0.45 with a vertical
        // radius of 4 flattens the base 1.8 below the centre. A floor of -1 or less turns this
        // off.
        if (floor > -1.0f) point.y = std::max(point.y, floor);
        points.push_back(centre + point * radii);
    }
    for (const auto& [a, b, c] : sphere.faces) {
        const Vector3 middle = (points[a] + points[b] + points[c]) / 3.0f;
        const Vector3 outward = middle - centre;
        // Triangle works out the same normal, but the colour depends on it and has to be known
        // before that call.
        Vector3 normal = glm::cross(points[b] - points[a], points[c] - points[a]);
        if (glm::dot(normal, outward) < 0.0f) normal = -normal;
        Triangle(points[a], points[b], points[c], colour(engine::Normalized(normal)), outward);
    }
}

std::shared_ptr<engine::Mesh> FlatMeshBuilder::Build() const {
    // With no shared vertices the indices simply count up, three per triangle.
    std::vector<uint32_t> indices(m_positions.size());
    std::iota(indices.begin(), indices.end(), 0u);
    return engine::Mesh::FromVertexLists(m_positions, std::move(indices), m_normals, {}, m_colors);
}

}  // namespace freefall

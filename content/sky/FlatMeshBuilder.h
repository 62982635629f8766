#pragma once
// Collects triangles with one colour each and makes a flat-shaded mesh of them: every
// triangle gets its own three vertices and its face normal, which is what gives the
// low-poly look its facets.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Mesh;
class Random;
}  // namespace engine

namespace freefall {

class FlatMeshBuilder {
public:
    // `outward` says which way the face looks; the winding is fixed to match it, so
    // callers may list the corners in any order.
    void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                  const engine::Color& color, const engine::Vector3& outward);
    // Two triangles a-b-c and a-c-d.
    void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, const engine::Color& color, const engine::Vector3& outward);

    // A faceted lump: an icosahedron (split once per subdivision) stretched to `radii`,
    // its corners pushed in or out by up to `jitter` of the radius, flattened below
    // `floor` (a fraction of the y radius, -1 for none). `colour` picks each face's
    // colour from its outward normal.
    void Blob(const engine::Vector3& centre, const engine::Vector3& radii, int subdivisions, float jitter,
              float floor, engine::Random& random,
              const std::function<engine::Color(const engine::Vector3& normal)>& colour);

    size_t TriangleCount() const { return m_positions.size() / 3; }
    std::shared_ptr<engine::Mesh> Build() const;

private:
    std::vector<engine::Vector3> m_positions;
    std::vector<engine::Vector3> m_normals;
    std::vector<engine::Color> m_colors;
};

}  // namespace freefall

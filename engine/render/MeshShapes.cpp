// The procedural shapes of Mesh. Each builder lists vertices and triangles and then
// lets MakeFrontFacesFollowNormals settle the winding, so no builder has to get it right by hand.
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The three vertex lists grow together in Add, so one index names the same vertex in each of them;
// push to one alone and they fall out of step.
struct ShapeBuilder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Takes the corners in order around the edge and splits along the a-c diagonal, into triangles
    // abc and acd.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)`, u and v in 0..1.
    template <class At>
    void Grid(int columns, int rows, At at) {
        // Indices start at the vertices already present, so a grid can be added after other
        // geometry.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        for (int r = 0; r <= rows; ++r) {
            // The inclusive bound gives one extra column. On round shapes it repeats the first
            // column's positions with u = 1, so the texture closes at the seam instead of running
            // backwards across the last strip.
            for (int c = 0; c <= columns; ++c) {
                const Vector2 uv{static_cast<float>(c) / columns, static_cast<float>(r) / rows};
                auto [p, n] = at(uv.x, uv.y);
                Add(p, n, uv);
            }
        }
        const uint32_t stride = static_cast<uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // With 24 columns the stride is 25, so in a grid starting at 0 the cell at row 1,
                // column 2 has i = 27 and corners 27, 28, 53, 52.
                const uint32_t i = first + r * stride + c;
                Quad(i, i + 1, i + stride + 1, i + stride);
            }
        }
    }
};

}  // namespace

// Moves the lists out, so the builder is used up afterwards. Colours are not passed and take their
// default.
static std::shared_ptr<Mesh> Finish(ShapeBuilder& shape) {
    return Mesh::FromVertexLists(std::move(shape.positions), std::move(shape.indices),
                                 std::move(shape.normals), std::move(shape.uvs));
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    ShapeBuilder shape;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vec3::Right, Vec3::Up, Vec3::Forward};
    for (int axis = 0; axis < 3; ++axis) {
        // Both signs list the corners in the same order, so one face of each pair comes out wound
        // the wrong way until MakeFrontFacesFollowNormals runs. Faces share no vertices (24 in
        // total), which keeps the edges hard.
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // The two other axes in cyclic order: for y (axis 1), u is z and v is x.
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            // A component-wise product: normal (0, -1, 0) with half size (1, 2, 3) gives (0, -2,
            // 0).
            const Vector3 center = n * h;
            const Vector3 du = u * h;
            const Vector3 dv = v * h;
            const uint32_t a = shape.Add(center - du - dv, n, {0, 0});
            const uint32_t b = shape.Add(center + du - dv, n, {1, 0});
            const uint32_t c = shape.Add(center + du + dv, n, {1, 1});
            const uint32_t d = shape.Add(center - du + dv, n, {0, 1});
            shape.Quad(a, b, c, d);
        }
    }
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    ShapeBuilder shape;
    shape.Grid(segments, rings, [radius](float u, float v) {
        const float theta = u * 2.0f * PI;
        const float phi = v * PI;  // 0 at the bottom pole
        // At the poles sin(phi) is practically zero, so the whole row gathers at one point and one
        // triangle of each cell there has no area.
        const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * radius, n};
    });
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The straight part's half length: height 2 and radius 0.5 give 0.5. A height below twice the
    // radius gives 0, so the result is a full sphere, taller than asked.
    const float halfCylinder = std::max(height * 0.5f - radius, 0.0f);
    ShapeBuilder shape;
    // One grid from the bottom pole to the top pole: cap rings, a straight band, cap rings.
    const int rows = capRings * 2 + 1;
    shape.Grid(segments, rows, [=](float u, float v) {
        // Recovers the row number from v. Rounding matters, because v * rows can land just under a
        // whole number and truncation would pick the row before.
        const int row = static_cast<int>(std::lround(v * rows));
        const float theta = u * 2.0f * PI;
        float phi;
        float offset;
        // With capRings 8, rows 0 to 8 form the lower cap and 9 to 17 the upper. Rows 8 and 9 both
        // sit at the equator angle with opposite offsets, and the cells between them are the
        // straight band.
        if (row <= capRings) {
            phi = (static_cast<float>(row) / capRings) * (PI * 0.5f);
            offset = -halfCylinder;
        } else {
            phi = PI * 0.5f + (static_cast<float>(row - capRings - 1) / capRings) * (PI * 0.5f);
            offset = halfCylinder;
        }
        const Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * radius + Vector3{0.0f, offset, 0.0f}, n};
    });
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    ShapeBuilder shape;
    shape.Grid(segments, 1, [=](float u, float v) {
        const float theta = u * 2.0f * PI;
        const Vector3 n{std::cos(theta), 0.0f, std::sin(theta)};
        return std::pair{n * radius + Vector3{0.0f, -half + v * height, 0.0f}, n};
    });
    // The caps get their own vertices, since their normals point along y while the side's point
    // outwards.
    for (float sign : {1.0f, -1.0f}) {
        const Vector3 n{0.0f, sign, 0.0f};
        const uint32_t center = shape.Add(n * half, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(shape.positions.size());
        // The rim's first point is repeated at the end, so the last triangle can use first + s + 1
        // without wrapping.
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / segments * 2.0f * PI;
            const Vector2 c{std::cos(theta), std::sin(theta)};
            // Maps the unit circle from -1..1 into 0..1 texture space: (1, 0) becomes (1, 0.5).
            shape.Add(Vector3{c.x * radius, sign * half, c.y * radius}, n, c * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s)
            shape.indices.insert(shape.indices.end(), {center, first + s, first + s + 1});
    }
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    ShapeBuilder shape;
    // Centred on the origin: size 10 runs from -5 to 5 on x and z.
    shape.Grid(subdivisions, subdivisions, [size](float u, float v) {
        return std::pair{Vector3{(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, Vec3::Up};
    });
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(const Vector2& size) {
    ShapeBuilder shape;
    shape.Grid(1, 1, [size](float u, float v) {
        return std::pair{Vector3{(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0.0f}, Vec3::Back};
    });
    auto mesh = Finish(shape);
    mesh->MakeFrontFacesFollowNormals();
    return mesh;
}

}  // namespace engine

/*
 * Generates the island and sea meshes from the tuning, as rings of points joined into
 * flat-coloured triangles. Land heights come from a single polar height function, which places the
 * island's corners, the feet of trees and rocks, and the answers of HeightAt, so a change to it
 * moves them all together. Each mesh has its own seeded random stream, so equal tunings give equal
 * meshes. Draws are taken in sequence, which means an extra or missing draw changes everything
 * generated after it in that mesh.
 */
#include "content/sky/IslandMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/sky/FlatMeshBuilder.h"
#include "engine/Random.h"
#include "engine/render/Mesh.h"

namespace freefall {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float BEACH_TOP = 1.8f;   // sand rises this far above the sea
constexpr float SEA_FLOOR = -4.0f;  // where the island's rim dips under the sea

// At least 1, because Profile divides by it.
float Radius(const GroundTuning& tuning) {
    return std::max(tuning.islandRadius, 1.0f);
}

// Heights by distance from the centre and by angle: a beach ring and rolling hills.
float Profile(const GroundTuning& tuning, float distance, float angle) {
    // Share of the way from the centre (0) to the rim (1).
    const float t = distance / Radius(tuning);
    // The clamp keeps both the beach and the inland share above zero, as each is a divisor below.
    const float beach = std::clamp(tuning.beachShare, 0.05f, 0.9f);
    const float inland = 1.0f - beach;
    if (t >= 1.0f) return SEA_FLOOR;
    // Falls from BEACH_TOP at the grass to SEA_FLOOR at the rim. With a share of 0.2, t = 0.9 is
    // halfway: 1.8 - 5.8 * 0.33 is about -0.11, so the waterline lies just inside 0.9 of the
    // radius.
    if (t >= inland) return BEACH_TOP + (SEA_FLOOR - BEACH_TOP) * std::pow((t - inland) / beach, 1.6f);
    // 1 at the centre and 0 at the beach, so the hills meet the sand at BEACH_TOP without a step.
    const float rise = std::pow(1.0f - t / inland, 1.2f);
    // Stays between 0.4 and 1. The angle is multiplied by whole numbers only, so the hills close
    // up after a full turn; a fraction would leave a cliff along one radius.
    const float hills =
        0.7f + 0.2f * std::sin(3.0f * angle + 1.3f) + 0.1f * std::sin(7.0f * angle + 0.4f + 5.0f * t);
    // An island height below BEACH_TOP gives flat land at that level instead of a hollow.
    return BEACH_TOP + (std::max(tuning.islandHeight, BEACH_TOP) - BEACH_TOP) * rise * hills;
}

Vector3 Point(const GroundTuning& tuning, float distance, float angle) {
    return {distance * std::cos(angle), Profile(tuning, distance, angle), distance * std::sin(angle)};
}

// Every measure scales with size. At size 20 the trunk is 9 high and 1.8 in radius; the lower cone
// runs from 7.2 to 17.2 and the upper one from 15.3 to 23.3, so the cones overlap and the trunk's
// open top is hidden inside the lower one.
void AddTree(FlatMeshBuilder& mesh, const Vector3& foot, float size, engine::Random& random,
             const Color& trunk, const Color& leaves) {
    const float trunkHeight = size * 0.45f;
    const float trunkRadius = size * 0.09f;
    constexpr int SIDES = 5;
    // One turn for the whole tree, so trunk and both cones are rotated together.
    const float turn = random.Range(0.0f, 6.283f);
    for (int i = 0; i < SIDES; ++i) {
        const float a0 = turn + 6.283185f * i / SIDES;
        const float a1 = turn + 6.283185f * (i + 1) / SIDES;
        const Vector3 d0{std::cos(a0), 0.0f, std::sin(a0)};
        const Vector3 d1{std::cos(a1), 0.0f, std::sin(a1)};
        // The sum of the two corner directions points straight out through the middle of this
        // side.
        mesh.Quad(foot + d0 * trunkRadius, foot + d1 * trunkRadius,
                  foot + d1 * trunkRadius + Vector3{0.0f, trunkHeight, 0.0f},
                  foot + d0 * trunkRadius + Vector3{0.0f, trunkHeight, 0.0f}, trunk, d0 + d1);
    }
    // Two stacked cones of leaves, the lower one wider.
    for (int tier = 0; tier < 2; ++tier) {
        const float base = trunkHeight * (0.8f + 0.9f * tier);
        // Squat cones: their sides face the sky enough to catch the high sun.
        const float radius = size * (0.48f - 0.14f * tier);
        const float height = size * (0.5f - 0.1f * tier);
        const Vector3 tip = foot + Vector3{0.0f, base + height, 0.0f};
        const Color shade = engine::LerpColor(leaves, Color{0.0f, 0.0f, 0.0f, 1.0f}, 0.08f * tier);
        for (int i = 0; i < 6; ++i) {
            const float a0 = turn + 6.283185f * i / 6.0f;
            const float a1 = turn + 6.283185f * (i + 1) / 6.0f;
            const Vector3 p0 = foot + Vector3{std::cos(a0) * radius, base, std::sin(a0) * radius};
            const Vector3 p1 = foot + Vector3{std::cos(a1) * radius, base, std::sin(a1) * radius};
            // Measured from the foot, so x and z point away from the trunk; the height is replaced
            // in the next call by an upward lean that suits a cone's side.
            const Vector3 middle = (p0 + p1) * 0.5f - foot;
            mesh.Triangle(p0, p1, tip, shade, Vector3{middle.x, radius * 0.6f, middle.z});
            // Closes the cone's underside, which would otherwise be open when seen from below.
            mesh.Triangle(p0, p1, foot + Vector3{0.0f, base, 0.0f}, shade, engine::Vec3::Down);
        }
    }
}

}  // namespace

// Gives the smooth profile, without the mesh's facets, so between corners the drawn surface can
// lie a little above or below it. Past the rim the answer is SEA_FLOOR.
float IslandMeshBuilder::HeightAt(const GroundTuning& tuning, float x, float z) {
    return Profile(tuning, std::sqrt(x * x + z * z), std::atan2(z, x));
}

std::shared_ptr<engine::Mesh> IslandMeshBuilder::BuildIsland(const GroundTuning& tuning) {
    const Color sand = Palette::Get(tuning.colours.sand);
    const Color grass = Palette::Get(tuning.colours.grass);
    const Color grassDark = Palette::Get(tuning.colours.grassDark);
    const Color rock = Palette::Get(tuning.colours.rock);
    const Color trunk = Palette::Get(tuning.colours.trunk);
    const Color leaves = Palette::Get(tuning.colours.leaves);
    // Drawn from in this order: ring points, face colours, trees, rocks.
    engine::Random random(tuning.seed);
    FlatMeshBuilder mesh;

    // Two rings are the fewest that leave a band between an inner and an outer one.
    const int rings = std::clamp(tuning.rings, 2, 32);
    const int segments = std::clamp(tuning.segments, 6, 128);
    const float radius = Radius(tuning);
    // Ring k lies at radius k / rings; every other ring is turned half a step, so the
    // facets between two rings come out as even triangles.
    std::vector<std::vector<Vector3>> ring(static_cast<size_t>(rings) + 1);
    // Entry 0 stays empty, as the centre is the single summit point made below.
    for (int k = 1; k <= rings; ++k) {
        const float twist = (k % 2 == 0 ? 0.5f : 0.0f) * 6.283185f / segments;
        for (int i = 0; i < segments; ++i) {
            // A shift of at most 0.15 of a step each way keeps neighbours at least 0.7 of a step
            // apart, so points never swap order round the ring.
            const float angle = twist + 6.283185f * (i + random.Range(-0.15f, 0.15f)) / segments;
            // The last ring is not wobbled, so the island's edge stays at the full radius, down at
            // the sea floor.
            const float wobble = k == rings ? 1.0f : 1.0f + random.Range(-0.06f, 0.06f);
            ring[static_cast<size_t>(k)].push_back(Point(tuning, radius * wobble * k / rings, angle));
        }
    }
    // The summit sits just above the first ring, not on a spike of its own.
    float firstRing = 0.0f;
    for (const Vector3& point : ring[1]) firstRing += point.y;
    // An average is used because Profile still varies with the angle at distance 0, so it has no
    // single height for the centre.
    const Vector3 top{0.0f, firstRing / static_cast<float>(segments) + 1.0f, 0.0f};
    const auto faceColour = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const float height = (a.y + b.y + c.y) / 3.0f;
        // Judged by the mean height of the corners: below 2.4 the face is sand, whatever its
        // slope.
        if (height < BEACH_TOP + 0.6f) return sand;
        // The corner order may leave this normal pointing down, hence the absolute value in the
        // slope test. The limit of 0.55 is a slope of about 57 degrees.
        const Vector3 normal = engine::Normalized(glm::cross(b - a, c - a));
        // Steep faces show bare rock; the rest alternates two greens for the facets to read.
        if (std::abs(normal.y) < 0.55f) return rock;
        // Only faces that are neither sand nor rock take a draw, so changing those limits also
        // moves the trees and rocks placed later.
        return random.Value() < 0.35f ? grassDark : grass;
    };
    // A fan round the summit; the modulo joins the last point back to the first.
    for (int i = 0; i < segments; ++i) {
        const Vector3& a = ring[1][static_cast<size_t>(i)];
        const Vector3& b = ring[1][static_cast<size_t>((i + 1) % segments)];
        mesh.Triangle(top, a, b, faceColour(top, a, b), engine::Vec3::Up);
    }
    // Each band between two rings is cut into quads of two triangles, each coloured by itself.
    // With 8 rings and 24 segments the land has 24 + 7 * 48 = 360 triangles.
    for (int k = 1; k < rings; ++k) {
        const std::vector<Vector3>& inner = ring[static_cast<size_t>(k)];
        const std::vector<Vector3>& outer = ring[static_cast<size_t>(k) + 1];
        for (int i = 0; i < segments; ++i) {
            const size_t next = static_cast<size_t>((i + 1) % segments);
            const Vector3& a = inner[static_cast<size_t>(i)];
            const Vector3& b = inner[next];
            const Vector3& c = outer[next];
            const Vector3& d = outer[static_cast<size_t>(i)];
            mesh.Triangle(a, b, c, faceColour(a, b, c), engine::Vec3::Up);
            mesh.Triangle(a, c, d, faceColour(a, c, d), engine::Vec3::Up);
        }
    }

    // Must use the same clamp as Profile, or trees would stray onto the sand.
    const float inland = radius * (1.0f - std::clamp(tuning.beachShare, 0.05f, 0.9f));
    for (int t = 0; t < std::max(tuning.trees, 0); ++t) {
        // The square root spreads trees evenly over the area instead of crowding them at the
        // centre. With 120 inland, distances run from about 27 to 107.
        const float distance = inland * std::sqrt(random.Range(0.05f, 0.8f));
        const float angle = random.Range(0.0f, 6.283185f);
        // Sunk a little, since a flat facet can lie below the smooth profile and leave the trunk
        // hanging.
        const Vector3 foot = Point(tuning, distance, angle) - Vector3{0.0f, 0.3f, 0.0f};
        AddTree(mesh, foot, radius * random.Range(0.1f, 0.15f), random, trunk, leaves);
    }
    for (int r = 0; r < std::max(tuning.rocks, 0); ++r) {
        // Rocks gather on the beach and where it meets the grass.
        const float distance = radius * random.Range(0.7f, 0.97f);
        const float angle = random.Range(0.0f, 6.283185f);
        const float size = radius * random.Range(0.025f, 0.05f);
        const Vector3 foot = Point(tuning, distance, angle);
        const Color grey = engine::LerpColor(rock, Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);
        // Unsplit lumps, longer along x and cut off at 0.3 of their height radius below the
        // centre, which lies on the land's profile. Faces looking mostly up get the lighter grey.
        mesh.Blob(foot, Vector3{size * 1.3f, size, size}, 0, 0.25f, -0.3f, random,
                  [&rock, &grey](const Vector3& normal) { return normal.y > 0.5f ? grey : rock; });
    }
    return mesh.Build();
}

std::shared_ptr<engine::Mesh> IslandMeshBuilder::BuildSea(const GroundTuning& tuning) {
    const Color shallow = Palette::Get(tuning.colours.sea);
    const Color deep = Palette::Get(tuning.colours.seaDeep);
    const Color far = Palette::Get(tuning.colours.seaFar);
    // A stream of its own, so changes to the island's draws leave the swells as they are.
    engine::Random random(tuning.seed + 1);
    FlatMeshBuilder mesh;
    const float radius = Radius(tuning);
    // The tuning gives the full width, so half of it is the outer radius: 2500 by default.
    const float edge = std::max(tuning.seaSize * 0.5f, radius * 2.0f);
    // Close rings by the island, ever wider ones out to the edge.
    const std::vector<float> radii{
        radius * 0.9f, radius * 1.15f, radius * 1.45f, radius * 2.0f, radius * 3.2f, edge * 0.5f, edge};
    constexpr int SEGMENTS = 28;
    std::vector<std::vector<Vector3>> ring;
    for (size_t k = 0; k < radii.size(); ++k) {
        std::vector<Vector3> points;
        for (int i = 0; i < SEGMENTS; ++i) {
            // Odd rings are turned half a step, as on the island.
            const float angle = 6.283185f * (i + 0.5f * static_cast<float>(k % 2)) / SEGMENTS;
            // Small swells near the island catch the sun facet by facet.
            const float swell = k < 4 ? random.Range(-0.5f, 0.5f) : 0.0f;
            points.push_back({radii[k] * std::cos(angle), swell, radii[k] * std::sin(angle)});
        }
        ring.push_back(std::move(points));
    }
    // The disc is closed under the island too, so no gap can show at the waterline.
    const Vector3 middle{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < SEGMENTS; ++i)
        mesh.Triangle(middle, ring[0][static_cast<size_t>(i)],
                      ring[0][static_cast<size_t>((i + 1) % SEGMENTS)], shallow, engine::Vec3::Up);
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        // Shallow by the island, deep further out, and hazy towards the horizon.
        const float depth = engine::Clamp01(static_cast<float>(k) / 2.0f);
        // Depth is 0, 0.5, then 1 from the third band on; with seven rings only the last band, k =
        // 5, takes the haze.
        const float haze = k + 2 >= ring.size() ? 0.3f : 0.0f;
        const Color colour = engine::LerpColor(engine::LerpColor(shallow, deep, depth), far, haze);
        for (int i = 0; i < SEGMENTS; ++i) {
            const size_t next = static_cast<size_t>((i + 1) % SEGMENTS);
            const Vector3& a = ring[k][static_cast<size_t>(i)];
            const Vector3& b = ring[k][next];
            const Vector3& c = ring[k + 1][next];
            const Vector3& d = ring[k + 1][static_cast<size_t>(i)];
            mesh.Triangle(a, b, c, colour, engine::Vec3::Up);
            mesh.Triangle(a, c, d, colour, engine::Vec3::Up);
        }
    }
    return mesh.Build();
}

}  // namespace freefall

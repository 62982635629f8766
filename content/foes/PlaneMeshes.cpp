#include "content/foes/PlaneMeshes.h"

#include "content/foes/LowPolyMesh.h"
#include "engine/render/Mesh.h"

namespace freefall {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Vector3 Z = engine::Vec3::Forward;

// A wing pair from the root chord at `root` out to ±`span` along x.
void Wings(LowPolyMesh& mesh, const Vector3& root, float span, float sweep, const Vector2& rootSize,
           const Vector2& tipSize, const engine::Color& color) {
    for (const float side : {-1.0f, 1.0f}) {
        mesh.Tapered(root, root + Vector3{side * span, 0.0f, -sweep}, rootSize, tipSize, color, Z);
    }
}

// Planes are painted lighter underneath: seen from below against the sky they would
// otherwise be dark shapes with only the ground's light on them.
engine::Color Belly(const engine::Color& body) {
    engine::Color belly = glm::mix(body, engine::Color{1.0f}, 0.45f);
    belly.a = body.a;
    return belly;
}

}  // namespace

std::shared_ptr<engine::Mesh> PlaneMeshes::Transport(const PlaneColors& colors, float scale) {
    LowPolyMesh mesh;
    mesh.Underside(Belly(colors.body));
    // Fuselage: blunt nose, long cargo body, tail cone sweeping up to the fin.
    mesh.Tapered({0.0f, -0.1f, 5.2f}, {0.0f, 0.0f, 7.2f}, {2.2f, 2.2f}, {0.9f, 1.0f}, colors.body);
    mesh.Tapered({0.0f, 0.0f, -3.0f}, {0.0f, -0.1f, 5.2f}, {2.4f, 2.4f}, {2.2f, 2.2f}, colors.body);
    mesh.Tapered({0.0f, 0.0f, -3.0f}, {0.0f, 0.7f, -7.6f}, {2.4f, 2.4f}, {0.5f, 0.7f}, colors.body);
    // Cockpit glazing and a belly stripe.
    mesh.Tapered({0.0f, 0.75f, 5.0f}, {0.0f, 0.45f, 6.6f}, {1.7f, 0.5f}, {0.9f, 0.3f}, colors.trim);
    mesh.Box({0.0f, -1.05f, 1.0f}, {1.6f, 0.3f, 7.0f}, colors.trim);
    // High wing with four engine nacelles.
    Wings(mesh, {0.0f, 1.15f, 1.2f}, 10.0f, 0.8f, {3.0f, 0.42f}, {1.4f, 0.2f}, colors.body);
    for (const Vector3& hub : TransportPropellers()) {
        mesh.Tapered(hub + Vector3{0.0f, 0.0f, -0.15f}, hub + Vector3{0.0f, 0.1f, -3.0f}, {0.75f, 0.8f},
                     {0.5f, 0.55f}, colors.trim);
        mesh.Box(hub + Vector3{0.0f, 0.0f, -0.05f}, {0.45f, 0.45f, 0.3f}, colors.accent);
    }
    // Tail: fin with a coloured tip, and the stabilisers.
    mesh.Tapered({0.0f, 0.8f, -6.4f}, {0.0f, 4.0f, -7.6f}, {2.6f, 0.3f}, {1.3f, 0.2f}, colors.body, Z);
    mesh.Tapered({0.0f, 4.0f, -7.6f}, {0.0f, 4.5f, -7.8f}, {1.3f, 0.2f}, {1.1f, 0.18f}, colors.accent, Z);
    Wings(mesh, {0.0f, 1.0f, -6.8f}, 4.2f, 0.6f, {2.0f, 0.22f}, {1.0f, 0.14f}, colors.body);
    return mesh.Build(scale);
}

std::vector<Vector3> PlaneMeshes::TransportPropellers() {
    return {{-6.4f, 0.75f, 2.9f}, {-3.2f, 0.7f, 3.3f}, {3.2f, 0.7f, 3.3f}, {6.4f, 0.75f, 2.9f}};
}

std::shared_ptr<engine::Mesh> PlaneMeshes::Jet(const PlaneColors& colors, float scale) {
    LowPolyMesh mesh;
    mesh.Underside(Belly(colors.body));
    // Pointed nose, slim body, a wide exhaust.
    mesh.Tapered({0.0f, 0.0f, 1.6f}, {0.0f, -0.05f, 3.4f}, {0.8f, 0.8f}, {0.08f, 0.1f}, colors.body);
    mesh.Tapered({0.0f, 0.0f, -2.4f}, {0.0f, 0.0f, 1.6f}, {0.9f, 0.85f}, {0.8f, 0.8f}, colors.body);
    mesh.Tapered({0.0f, 0.0f, -2.9f}, {0.0f, 0.0f, -2.4f}, {0.7f, 0.65f}, {0.9f, 0.85f}, colors.trim);
    // Canopy.
    mesh.Tapered({0.0f, 0.45f, 0.6f}, {0.0f, 0.35f, 2.0f}, {0.5f, 0.35f}, {0.2f, 0.15f}, colors.trim);
    // Swept delta wings with accent tips, tail fins and small tailplanes.
    Wings(mesh, {0.0f, -0.05f, 0.4f}, 2.6f, 1.9f, {2.6f, 0.16f}, {0.5f, 0.08f}, colors.body);
    for (const float side : {-1.0f, 1.0f}) {
        mesh.Box({side * 2.55f, -0.05f, -1.55f}, {0.12f, 0.12f, 0.7f}, colors.accent);
        mesh.Tapered({side * 0.35f, 0.3f, -1.9f}, {side * 0.75f, 1.5f, -2.8f}, {1.1f, 0.1f}, {0.45f, 0.06f},
                     colors.body, Z);
        mesh.Tapered({side * 0.4f, 0.0f, -2.3f}, {side * 1.5f, 0.0f, -2.9f}, {0.8f, 0.08f}, {0.35f, 0.05f},
                     colors.body, Z);
    }
    return mesh.Build(scale);
}

Vector3 PlaneMeshes::JetSize() {
    return {5.3f, 1.7f, 6.3f};
}

std::shared_ptr<engine::Mesh> PlaneMeshes::PropPlane(const PlaneColors& colors, float scale) {
    LowPolyMesh mesh;
    mesh.Underside(Belly(colors.body));
    // Round-nosed body with a cowling ring, tapering back to the tail.
    mesh.Tapered({0.0f, 0.0f, 1.1f}, {0.0f, 0.0f, 1.9f}, {1.1f, 1.1f}, {0.85f, 0.85f}, colors.trim);
    mesh.Tapered({0.0f, 0.0f, -0.6f}, {0.0f, 0.0f, 1.1f}, {1.05f, 1.15f}, {1.1f, 1.1f}, colors.body);
    mesh.Tapered({0.0f, 0.0f, -0.6f}, {0.0f, 0.25f, -3.6f}, {1.05f, 1.15f}, {0.25f, 0.35f}, colors.body);
    // Canopy.
    mesh.Tapered({0.0f, 0.55f, -0.6f}, {0.0f, 0.6f, 0.5f}, {0.6f, 0.4f}, {0.55f, 0.35f}, colors.trim);
    // Straight wings with accent tips, fin and tailplane.
    Wings(mesh, {0.0f, -0.3f, 0.3f}, 3.4f, 0.15f, {1.5f, 0.2f}, {1.0f, 0.12f}, colors.body);
    for (const float side : {-1.0f, 1.0f}) {
        mesh.Box({side * 3.3f, -0.3f, 0.15f}, {0.3f, 0.14f, 1.0f}, colors.accent);
    }
    mesh.Tapered({0.0f, 0.3f, -3.0f}, {0.0f, 1.5f, -3.6f}, {1.0f, 0.12f}, {0.55f, 0.08f}, colors.body, Z);
    mesh.Tapered({0.0f, 1.4f, -3.55f}, {0.0f, 1.65f, -3.7f}, {0.55f, 0.08f}, {0.45f, 0.07f}, colors.accent,
                 Z);
    Wings(mesh, {0.0f, 0.3f, -3.3f}, 1.5f, 0.2f, {0.8f, 0.1f}, {0.5f, 0.07f}, colors.body);
    return mesh.Build(scale);
}

std::vector<Vector3> PlaneMeshes::PropPlanePropellers() {
    return {{0.0f, 0.0f, 2.0f}};
}

Vector3 PlaneMeshes::PropPlaneSize() {
    return {7.0f, 2.0f, 5.6f};
}

std::shared_ptr<engine::Mesh> PlaneMeshes::Propeller(const engine::Color& color, float radius) {
    LowPolyMesh mesh;
    mesh.Tapered({0.0f, 0.0f, -0.05f}, {0.0f, 0.0f, 0.3f}, {0.3f, 0.3f}, {0.05f, 0.05f}, color);
    for (int blade = 0; blade < 3; ++blade) {
        const engine::Quaternion turn = engine::AngleAxis(120.0f * static_cast<float>(blade), Z);
        // Each blade pitched a little, so it catches the light as it turns.
        const engine::Quaternion pitch = engine::AngleAxis(18.0f, engine::Vec3::Up);
        mesh.Box(turn * Vector3{0.0f, radius * 0.5f, 0.0f}, {0.22f, radius, 0.05f}, color, turn * pitch);
    }
    return mesh.Build(1.0f);
}

}  // namespace freefall

#pragma once
// The low-poly aeroplanes, nose along +z, up +y, wings along x, about a metre to the
// unit before any scale: the transport plane of the waves (high wing, four engines,
// cargo tail), the swept-wing jet and the straight-wing propeller plane of the fall
// phases (the passing plane too), and a three-bladed propeller that spins about z.
// Propeller hubs are left out of the bodies: they are separate objects that spin.
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace freefall {

struct PlaneColors {
    engine::Color body;
    engine::Color trim;
    engine::Color accent;
};

class PlaneMeshes {
public:
    static std::shared_ptr<engine::Mesh> Transport(const PlaneColors& colors, float scale = 1.0f);
    static std::shared_ptr<engine::Mesh> Jet(const PlaneColors& colors, float scale = 1.0f);
    static std::shared_ptr<engine::Mesh> PropPlane(const PlaneColors& colors, float scale = 1.0f);
    static std::shared_ptr<engine::Mesh> Propeller(const engine::Color& color, float radius);

    // Where the propellers of each body turn, before scale.
    static std::vector<engine::Vector3> TransportPropellers();
    static std::vector<engine::Vector3> PropPlanePropellers();
    static constexpr float TRANSPORT_PROPELLER_RADIUS = 1.3f;
    static constexpr float PROP_PLANE_PROPELLER_RADIUS = 0.9f;
    // Full size of each body before scale, for its collider.
    static engine::Vector3 JetSize();
    static engine::Vector3 PropPlaneSize();
};

}  // namespace freefall

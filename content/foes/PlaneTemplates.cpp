/*
 * Builds the object trees of the planes from their tuning: a model with propellers and, for the
 * two obstacle planes, also a collider, a warning sign and an ObstaclePlane component. The Build
 * methods make the body mesh at the tuned size but pass hub positions on unscaled, because
 * DescribeModel applies the size to the hubs and the propeller radius. The jet and the propeller
 * plane share BuildObstacle; the transport and the passing plane describe their simpler trees
 * directly. Since size goes into meshes and positions, transform scale stays free for hiding and
 * growing a plane.
 */
#include "content/foes/PlaneTemplates.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <vector>

#include "ambient/Rotator.h"
#include "content/foes/PlaneMeshes.h"
#include "content/foes/WarningSign.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/Palette.h"
#include "engine/SceneObject.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/WarningCanvas.h"
#include "world/ObstaclePassingPlane.h"
#include "world/ObstaclePlane.h"

namespace freefall {

using namespace engine;

namespace {

using BodyMesh = std::function<std::shared_ptr<Mesh>(const PlaneColors&, float)>;

// The braces fill PlaneColors by position, so the order body, trim, accent must match its field
// order.
PlaneColors ColorsOf(const PlaneLookTuning& look) {
    return {Palette::Get(look.body), Palette::Get(look.trim), Palette::Get(look.accent)};
}

std::shared_ptr<Material> PlaneMaterial(const std::string& name) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName(name);
    return material;
}

// The body and its spinning propellers under `model`.
void DescribeModel(TemplateBuilder& model, const PlaneLookTuning& look, const std::shared_ptr<Mesh>& body,
                   const std::vector<Vector3>& hubs, float propellerRadius) {
    // Body and propellers share this one material; it is only named after the body colour, as the
    // colours themselves are handed to the mesh builders.
    auto material = PlaneMaterial(look.body);
    // One mesh serves all hubs. The radius is multiplied by the same size as the hub positions, so
    // the proportions hold: 0.9 at size 0.35 gives 0.315.
    auto propeller = PlaneMeshes::Propeller(Palette::Get("propeller"), propellerRadius * look.size);
    model.Add<MeshRenderer>(body, material);
    for (size_t i = 0; i < hubs.size(); ++i) {
        // The index is copied, but the rest is captured by reference and is valid only while this
        // method runs. The rotator setup below copies what it needs.
        model.Child(fmt::format("Propeller {0}", i), [&, i](TemplateBuilder& hub) {
            hub.At(hubs[i] * look.size)
                // Neighbouring propellers start at different angles, like real ones.
                .Euler({0.0f, 0.0f, 37.0f * static_cast<float>(i)})
                .Add<MeshRenderer>(propeller, material)
                .Add<Rotator>([speed = look.propellerSpeed, i](Rotator& rotator) {
                    // Odd propellers turn 7% faster so that neighbours drift out of step: at 4.3
                    // the second one runs at 4.601.
                    rotator._speed = (i % 2 == 0) ? speed : speed * 1.07f;
                    rotator._aroundAxis = Rotator::Axis::Z;
                    rotator._playWhenActivated = true;
                });
        });
    }
}

SceneObject& BuildObstacle(World& world, const std::string& name, const ObstaclePlaneTuning& plane,
                           const WarningTuning& warning, const std::shared_ptr<Mesh>& body,
                           const std::vector<Vector3>& hubs, float propellerRadius, const Vector3& size) {
    // The size comes in unscaled, so the mesh scale is applied here, then the final growth, then
    // the forgiving share. A look size of 0.45 with a share of 0.8 gives 0.36 * END_SCALE of the
    // unscaled size on each axis.
    const Vector3 hitSize = size * plane.look.size * ObstaclePlane::END_SCALE * plane.hitShare;
    return TemplateBuilder(world, name)
        .Tag(std::string(ObstaclePlane::Tag))
        .Layer(GameLayers::PLANE)
        .Add<Rigidbody>([](Rigidbody& rigidbody) {
            // Kinematic and without gravity, so the physics step does not push the plane or let it
            // fall off its course.
            rigidbody.SetKinematic(true);
            rigidbody.SetUseGravity(false);
        })
        .Add<BoxCollider>(hitSize)
        .Child(PlaneTemplates::MODEL,
               [&](TemplateBuilder& model) {
                   // Only the model starts at zero scale. The collider and the sign hang on the
                   // root, so they do not shrink with it, and the sign can be seen while the plane
                   // is still tiny.
                   model.Scale(0.0f);
                   DescribeModel(model, plane.look, body, hubs, propellerRadius);
               })
        .Child(PlaneTemplates::WARNING,
               [&](TemplateBuilder& sign) {
                   sign.At({0.0f, warning.height, 0.0f});
                   WarningSign::DescribeWorldSign(sign, warning);
               })
        .Add<ObstaclePlane>([plane](ObstaclePlane& obstacle) {
            // The setup finds both children by name, so it is added after them. The warning child
            // must exist and carry a WarningCanvas, which DescribeWorldSign adds. The tuning is
            // captured by value, so the setup does not depend on the caller's copy.
            SceneObject& root = obstacle.Owner();
            obstacle._scaleTransform = root.FindChild(PlaneTemplates::MODEL);
            obstacle._scaleInTime = plane.scaleInTime;
            obstacle._scaleCurve = plane.scaleCurve;
            obstacle._compensateCurve = plane.compensateCurve;
            obstacle._disappearCurve = plane.disappearCurve;
            obstacle._startAltitude = plane.startAltitude;
            obstacle._endAltitude = plane.endAltitude;
            obstacle._warningCanvas = root.FindChild(PlaneTemplates::WARNING)->GetComponent<WarningCanvas>();
        })
        .Build();
}

}  // namespace

// The zero scale sits on the root here, unlike the obstacle planes, so whoever flies the plane has
// to scale the whole object up. It is built as an object under the given parent.
SceneObject& PlaneTemplates::BuildTransport(World& world, const PlaneLookTuning& look, SceneObject* parent) {
    auto body = PlaneMeshes::Transport(ColorsOf(look), look.size);
    return TemplateBuilder(world, "Transport Plane")
        .Layer(GameLayers::PLANE)
        // Out of sight until a wave flies it.
        .Scale(0.0f)
        .Child(MODEL,
               [&](TemplateBuilder& model) {
                   DescribeModel(model, look, body, PlaneMeshes::TransportPropellers(),
                                 PlaneMeshes::TRANSPORT_PROPELLER_RADIUS);
               })
        .BuildObject(parent);
}

SceneObject& PlaneTemplates::BuildJet(World& world, const ObstaclePlaneTuning& plane,
                                      const WarningTuning& warning) {
    // With an empty hub list the propeller loop never runs, so the radius of 0 does not show.
    return BuildObstacle(world, "Jet", plane, warning,
                         PlaneMeshes::Jet(ColorsOf(plane.look), plane.look.size), {}, 0.0f,
                         PlaneMeshes::JetSize());
}

SceneObject& PlaneTemplates::BuildPropPlane(World& world, const ObstaclePlaneTuning& plane,
                                            const WarningTuning& warning) {
    return BuildObstacle(world, "Military", plane, warning,
                         PlaneMeshes::PropPlane(ColorsOf(plane.look), plane.look.size),
                         PlaneMeshes::PropPlanePropellers(), PlaneMeshes::PROP_PLANE_PROPELLER_RADIUS,
                         PlaneMeshes::PropPlaneSize());
}

// This plane gets no collider, rigidbody or warning, and its model keeps its normal scale, so it
// does not have to grow first. The tuned offset is copied into the component.
SceneObject& PlaneTemplates::BuildPassing(World& world, const PassingPlaneTuning& passing) {
    auto body = PlaneMeshes::PropPlane(ColorsOf(passing.look), passing.look.size);
    const Vector3 offset{passing.offset[0], passing.offset[1], passing.offset[2]};
    return TemplateBuilder(world, "Passing Plane")
        .Layer(GameLayers::PLANE)
        .Child(MODEL,
               [&](TemplateBuilder& model) {
                   DescribeModel(model, passing.look, body, PlaneMeshes::PropPlanePropellers(),
                                 PlaneMeshes::PROP_PLANE_PROPELLER_RADIUS);
               })
        .Add<ObstaclePassingPlane>([offset](ObstaclePassingPlane& plane) { plane._offset = offset; })
        .Build();
}

}  // namespace freefall

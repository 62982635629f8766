/*
 * Makes the parachute's tree: an animator on the root, a canopy child that holds the mesh and the
 * lines, and a puff beside it. Mesh and lines take their points from the same DomePoint, so the
 * lines end exactly on the skirt. The controller scales the canopy child by name, which makes
 * cloth and lines open together. Describe ties these parts together and returns the builder
 * unbuilt, so the caller decides where the parachute hangs.
 */
#include "content/player/ParachuteBuilder.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <vector>

#include "content/player/PropMeshBuilder.h"
#include "content/scenes/Palette.h"
#include "engine/Gradient.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace freefall {

using namespace engine;

namespace {

// The canopy's rings from the skirt up, as elevations in degrees on a flattened dome.
constexpr std::array<float, 4> RING_ELEVATIONS{-12.0f, 28.0f, 58.0f, 90.0f};
// With a radius of 2 the crown lies 0.9 above the tuned height, and the skirt, at -12 degrees,
// about 0.19 below it.
constexpr float DOME_DEPTH = 0.45f;  // of the radius: how far the crown rises over the skirt
constexpr float PACKED_SCALE = 0.001f;
// Where the lines meet, above the body's centre: the harness between the shoulders.
constexpr Vector3 HARNESS{0.0f, 0.25f, 0.0f};

// Segments are 36 degrees apart, and segment 10 comes round to the angle of segment 0, so callers
// may pass segment + 1 without wrapping it. At 90 degrees the distance from the axis is
// practically 0 and every segment gives the same crown point.
Vector3 DomePoint(const PlayerTuning::Parachute& tuning, int segment, float elevationDegrees) {
    const float around =
        2.0f * PI * static_cast<float>(segment) / static_cast<float>(ParachuteBuilder::SEGMENTS);
    const float up = elevationDegrees * PI / 180.0f;
    const float across = tuning.radius * std::cos(up);
    return Vector3{across * std::cos(around), tuning.height + tuning.radius * DOME_DEPTH * std::sin(up),
                   across * std::sin(around)};
}

}  // namespace

// Each of the 10 segments gets three bands: two of four-cornered faces and one of triangles at the
// top. SEGMENTS must stay even, or the last and the first panel would share a colour where they
// meet.
std::shared_ptr<Mesh> ParachuteBuilder::BuildCanopyMesh(const PlayerTuning::Parachute& tuning) {
    PropMeshBuilder mesh;
    const Color canopy = Palette::Get(tuning.canopy);
    const Color stripe = Palette::Get(tuning.stripe);
    // This point lies as far below the tuned height as the crown lies above it, so it is under the
    // whole shell. The direction from it to a face's centre therefore points out of the canopy.
    const Vector3 middle{0.0f, tuning.height - tuning.radius * DOME_DEPTH, 0.0f};
    for (int segment = 0; segment < SEGMENTS; ++segment) {
        const Color& color = segment % 2 == 0 ? canopy : stripe;
        for (size_t ring = 0; ring + 1 < RING_ELEVATIONS.size(); ++ring) {
            const Vector3 a = DomePoint(tuning, segment, RING_ELEVATIONS[ring]);
            const Vector3 b = DomePoint(tuning, segment + 1, RING_ELEVATIONS[ring]);
            const Vector3 c = DomePoint(tuning, segment + 1, RING_ELEVATIONS[ring + 1]);
            const Vector3 d = DomePoint(tuning, segment, RING_ELEVATIONS[ring + 1]);
            const Vector3 outward = (a + b + c + d) * 0.25f - middle;
            // In the last band c and d are both the crown point, so a four-cornered face would
            // have an edge of no length.
            if (ring + 2 == RING_ELEVATIONS.size()) {
                // The crown closes in one point.
                const std::array<Vector3, 3> corners{a, b, c};
                mesh.AddTwoSidedFace(corners, outward, color);
            } else {
                const std::array<Vector3, 4> corners{a, b, c, d};
                mesh.AddTwoSidedFace(corners, outward, color);
            }
        }
    }
    return mesh.Build();
}

// The clips address the canopy by its name under the animator's object, so the two must keep
// matching. The keys are shares of openTime: for 2 seconds they fall at 0, 0.7, 1.4 and 2. A time
// of 0 would put them all at the same moment.
std::shared_ptr<AnimatorController> ParachuteBuilder::BuildController(float openTime) {
    auto packed = std::make_shared<AnimationClip>("parachute_packed");
    packed->AddScaleKey(CANOPY, 0.0f, Vector3{PACKED_SCALE});
    auto open = std::make_shared<AnimationClip>("parachute_open");
    open->SetWrapMode(WrapMode::Once);
    // It shoots up first, then spreads wide, overshoots and settles.
    open->AddScaleKey(CANOPY, 0.0f, Vector3{0.05f})
        .AddScaleKey(CANOPY, openTime * 0.35f, Vector3{0.3f, 1.05f, 0.3f})
        .AddScaleKey(CANOPY, openTime * 0.7f, Vector3{1.1f, 0.92f, 1.1f})
        .AddScaleKey(CANOPY, openTime, Vec3::One);

    auto controller = std::make_shared<AnimatorController>("parachute");
    controller->AddTrigger(ON);
    AnimatorLayer& base = controller->BaseLayer();
    const int packedState = base.AddState("Packed", packed);
    const int openState = base.AddState("Open", open);
    base.defaultState = packedState;
    // The switch has no blend, so the canopy jumps from the packed scale to the first key, 0.05.
    // There is no transition back to Packed, so this controller does not pack the parachute again.
    base.AddTransition(packedState, openState, 0.0f).When(ON, ConditionMode::Triggered);
    return controller;
}

TemplateBuilder ParachuteBuilder::Describe(World& world, const PlayerTuning::Parachute& tuning) {
    auto material = std::make_shared<Material>("Lit");
    material->SetName("Parachute");
    std::shared_ptr<Mesh> canopyMesh = BuildCanopyMesh(tuning);
    std::shared_ptr<AnimatorController> controller = BuildController(tuning.openTime);
    const Color lineColor = Palette::Get(tuning.lines);
    // The line setups keep their own copy of the tuning, so they do not depend on the caller's
    // object once the builder has been returned.
    const PlayerTuning::Parachute shape = tuning;

    TemplateBuilder parachute(world, PARACHUTE);
    parachute.Add<Animator>([controller](Animator& animator) { animator.SetController(controller); })
        .Child(CANOPY,
               [&](TemplateBuilder& canopy) {
                   // The child starts at the same scale as the packed clip, so it is already tiny
                   // before the animator first runs.
                   canopy.Scale(PACKED_SCALE).Add<MeshRenderer>(canopyMesh, material);
                   // One line from the harness to every other point of the skirt.
                   for (int segment = 0; segment < SEGMENTS; segment += 2) {
                       canopy.Child(fmt::format("Line {0}", segment / 2), [&](TemplateBuilder& line) {
                           line.Add<LineRenderer>([shape, lineColor, segment](LineRenderer& lines) {
                               const Vector3 points[] = {HARNESS,
                                                         DomePoint(shape, segment, RING_ELEVATIONS.front())};
                               // Local points follow the canopy's scale, so the lines grow with
                               // the cloth; in world space they would stay at full length while it
                               // is packed.
                               lines.useWorldSpace = false;
                               lines.startWidth = 0.03f;
                               lines.endWidth = 0.03f;
                               lines.colorGradient = Gradient({{lineColor, 0.0f}, {lineColor, 1.0f}},
                                                              {{1.0f, 0.0f}, {1.0f, 1.0f}});
                               lines.SetPositions(points);
                           });
                       });
                   }
               })
        .Child(PUFF, [&](TemplateBuilder& puff) {
            puff.At(Vector3{0.0f, tuning.height, 0.0f}).Add<ParticleSystem>([lineColor](ParticleSystem& fx) {
                // The effect waits to be played from outside. With a rate of 0, all its particles
                // come from the single burst of 24 at the start. It is a sibling of the canopy, so
                // the packed scale does not shrink it.
                fx.playOnAwake = false;
                fx.looping = false;
                fx.duration = 0.6f;
                fx.rateOverTime = 0.0f;
                fx.bursts = {ParticleBurst{0.0f, 24}};
                fx.startLifetime = 0.7f;
                fx.startSpeed = 3.0f;
                fx.startSize = 0.6f;
                fx.coneAngle = 180.0f;
                fx.startColor = Color{lineColor.r, lineColor.g, lineColor.b, 0.8f};
                fx.sizeOverLifetime = AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.4f);
                fx.colorOverLifetime =
                    Gradient({{Colors::White, 0.0f}, {Colors::White, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
            });
        });
    return parachute;
}

}  // namespace freefall

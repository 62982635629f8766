// The foes of a level scene: the wave rig with its transport plane, the obstacle
// spawner, the on-screen warning, the passing planes and the corpse shower, all under
// the level's root and made from the per-world templates.
#include <memory>

#include "ambient/Rotator.h"
#include "camera/CameraOperator.h"
#include "camera/CameraView.h"
#include "content/foes/CorpseShowerCue.h"
#include "content/foes/FoeTemplates.h"
#include "content/foes/PassingPlaneLauncher.h"
#include "content/foes/PlaneTemplates.h"
#include "content/foes/WarningMirror.h"
#include "content/foes/WarningSign.h"
#include "content/scenes/LevelParts.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "game/LevelInfo.h"
#include "game/WarningCanvas.h"
#include "player/Player.h"
#include "world/CorpseShower.h"
#include "world/EnemiesJettison.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

using namespace engine;

namespace {

constexpr float OVERLAY_SIGN_SIZE = 240.0f;  // canvas units, on the phone's reference screen
constexpr int OVERLAY_SORTING = -10;         // under every menu

Vector3 ToVector(const std::array<float, 3>& v) {
    return {v[0], v[1], v[2]};
}

// The position is local to the parent, so the point follows when the parent is moved or turned
// later.
SceneObject& Point(World& world, const char* name, SceneObject& parent, const Vector3& localPosition) {
    SceneObject& point = world.CreateObject(name, &parent);
    point.GetTransform().SetLocalPosition(localPosition);
    return point;
}

// Where the wave's rig turns: on the Shoot view's line of sight, `altitude` above the
// player, so that the plane crosses the middle of that view whichever way it is turned.
// Straight above the player when the level has no such view.
Vector3 WaveCentre(const LevelParts& parts, const Vector3& player, float altitude) {
    // The fallback for the early returns below, and also the height at which the line of sight is
    // cut.
    const Vector3 above = player + Vec3::Up * altitude;
    const CameraView* view =
        parts.cameraOperator != nullptr ? parts.cameraOperator->GetView(LevelInfo::VIEW_SHOOT) : nullptr;
    if (view == nullptr) return above;
    const Vector3 eye = view->AnchorPosition();
    // The direction has unit length, so its y is the sine of the angle above the horizon; the
    // limit of 0.2 below is about 11.5 degrees.
    const Vector3 sight = view->LookRotation(eye) * Vec3::Forward;
    // A view that hardly looks up would put the rig far off; keep it overhead then.
    if (sight.y < 0.2f || eye.y >= above.y) return above;
    // Stretches the sight line until it reaches the wanted height. With the eye at y 0, the height
    // at 30 and sight.y at 0.6, the factor is 50: the point lies 40 units away horizontally and
    // exactly 30 up. The checks above keep the factor positive and at most five times the height
    // difference.
    return eye + sight * ((above.y - eye.y) / sight.y);
}

// Gathers the wave's rig in a local value and adds the component from it last, when its points and
// plane exist. The four points hang under "Mid", so the tuning's start and end are offsets from
// the centre, while the plane hangs under the rig object itself.
EnemiesJettison& BuildJettison(World& world, SceneObject& foes, const FoeTemplates& templates,
                               const Vector3& centre) {
    const JettisonTuning& rig = templates.enemiesTuning.jettison;
    SceneObject& object = world.CreateObject("Enemies Jettison", &foes);
    SceneObject& mid = world.CreateObject("Mid", &object);
    mid.GetTransform().SetPosition(centre);
    const Vector3 start = ToVector(rig.start);
    const Vector3 end = ToVector(rig.end);
    EnemiesJettison authored;
    authored._mid = &mid;
    authored._start = &Point(world, "Start", mid, start);
    authored._end = &Point(world, "End", mid, end);
    // The drop points are fractions of the flight line. With start x at -40, end x at 40 and a
    // fraction of 0.25, the drop begins at x = -20. Fractions outside 0 to 1 are not clamped and
    // land beyond the ends of the line.
    authored._spawnStart = &Point(world, "Spawn Start", mid, LerpUnclamped(start, end, rig.dropFrom));
    authored._spawnEnd = &Point(world, "Spawn End", mid, LerpUnclamped(start, end, rig.dropTo));
    authored._plane = &PlaneTemplates::BuildTransport(world, templates.planesTuning.transport, &object);
    authored._spawnEnemyAltitudeOffset = rig.spawnAltitudeOffset;
    // Keeps the order of the looks, so an index here means the same look as in the tuning.
    for (const Ref<SceneObject>& enemy : templates.enemies) authored._enemyTemplates.push_back(enemy);
    return object.AddComponent<EnemiesJettison>(authored);
}

ObstacleSpawner& BuildObstacles(World& world, SceneObject& foes, const FoeTemplates& templates) {
    ObstacleSpawner authored;
    // By obstacle type: the jet, the military plane, and the propeller plane standing in for the chopper.
    authored._planeTemplates = {templates.jet, templates.propPlane, templates.propPlane};
    return world.CreateObject("Obstacle Spawner", &foes).AddComponent<ObstacleSpawner>(authored);
}

// Builds the overlay canvas with its sign as a child and returns the sign's WarningCanvas, not the
// canvas object, because the caller links that component to the obstacle spawner.
WarningCanvas& BuildWarningOverlay(World& world, SceneObject& foes, const FoeTemplates& templates) {
    const WarningTuning& tuning = templates.planesTuning.warning;
    SceneObject& overlay = TemplateBuilder(world, "Warning Overlay")
                               .Add<LayoutRect>()
                               .Add<Canvas>([](Canvas& canvas) {
                                   canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
                                   canvas.SetSortingOrder(OVERLAY_SORTING);
                               })
                               .Add<CanvasScaler>()
                               .Child("Sign",
                                      [&tuning](TemplateBuilder& sign) {
                                          // Below the level screen's progress and altitude.
                                          sign.Add<LayoutRect>([](LayoutRect& rect) {
                                                  // Both anchors are the same point, so the size delta
                                                  // below is the sign's full size and not a margin
                                                  // added to a stretched rectangle.
                                                  rect.SetAnchorMin({0.5f, 0.7f});
                                                  rect.SetAnchorMax({0.5f, 0.7f});
                                                  rect.SetSizeDelta({OVERLAY_SIGN_SIZE, OVERLAY_SIGN_SIZE});
                                              })
                                              .Add<WidgetGroup>([](WidgetGroup& group) {
                                                  // The sign starts invisible, so nothing shows when
                                                  // the level opens.
                                                  group.SetAlpha(0.0f);
                                                  group.SetInteractable(false);
                                                  // The sign lies over the play area even while
                                                  // transparent, so it must let touches through to
                                                  // what is beneath it.
                                                  group.SetBlocksTouches(false);
                                              })
                                              .Add<WarningCanvas>([&tuning](WarningCanvas& warning) {
                                                  // Upright on the screen.
                                                  warning.SetAlign(Vec3::Up);
                                                  warning.SetFadeDuration(tuning.fadeDuration);
                                                  warning.SetStayDuration(tuning.stayDuration);
                                                  warning.SetHideDuration(tuning.hideDuration);
                                              });
                                          // The marks are laid out for the same size as the
                                          // rectangle above; the shared constant keeps the two in
                                          // step.
                                          WarningSign::DescribeMarks(sign, tuning, OVERLAY_SIGN_SIZE);
                                      })
                               .BuildObject(&foes);
    // The lookup goes by the child's name given above, so the two strings have to change together.
    return *overlay.FindChild("Sign")->GetComponent<WarningCanvas>();
}

// Sets up the corpse shower on a slowly turning pivot high above the given centre. The drop points
// are children of the pivot but off its axis, so they sweep round in circles and the corpses do
// not keep falling along the same three lines.
void BuildCorpseShower(World& world, SceneObject& foes, const FoeTemplates& templates,
                       const Vector3& center) {
    SceneObject& object = world.CreateObject("Corpse Shower", &foes);
    SceneObject& pivot = world.CreateObject("Shower Pivot", &object);
    pivot.GetTransform().SetPosition(center + Vec3::Up * 45.0f);
    Rotator rotator;
    rotator._speed = 0.15f;
    rotator._aroundAxis = Rotator::Axis::Y;
    // The shower needs the component living on the pivot, so this reference is kept; the local
    // rotator is just the pattern it is made from.
    Rotator& spinning = pivot.AddComponent<Rotator>(rotator);
    CorpseShower authored;
    for (const Ref<SceneObject>& corpse : templates.corpses) authored._corpseTemplates.push_back(corpse);
    // Turning about Y leaves the heights of 0, 3 and 1 alone. The points circle at radii of
    // roughly 5.4, 4.0 and 5.4 units, so their paths differ.
    authored._points = {&Point(world, "Point A", pivot, {-5.0f, 0.0f, 2.0f}),
                        &Point(world, "Point B", pivot, {0.5f, 3.0f, -4.0f}),
                        &Point(world, "Point C", pivot, {4.5f, 1.0f, 3.0f})};
    // Lower bound first, then upper.
    authored._delayBounds = {0.12f, 0.35f};
    authored._rotator = &spinning;
    // Added before the cue, which has to point at this component and not at the local value.
    CorpseShower& shower = object.AddComponent<CorpseShower>(authored);
    CorpseShowerCue cue;
    cue._shower = &shower;
    object.AddComponent<CorpseShowerCue>(cue);
}

}  // namespace

// Builds the foes under one object and stores the jettison, the obstacle spawner and the warning
// in `parts` for the code that assembles the level. Without a world or root it logs an error and
// returns before creating anything, leaving those fields as they were. The player and the camera
// operator are optional: their absence only changes where things are placed.
void BuildFoeParts(LevelParts& parts) {
    if (parts.world == nullptr || parts.root == nullptr) {
        Log::Error("BuildFoeParts: the level has no world or root object; no foes");
        return;
    }
    World& world = *parts.world;
    // The first call in a world builds the templates, so it costs more than later level loads,
    // which reuse them.
    const FoeTemplates& templates = FoeTemplates::For(world);
    // The whole rig stands around the player: the waves above, the passing planes below.
    const Vector3 center = parts.player != nullptr ? parts.player->GetTransform().Position() : Vec3::Zero;
    SceneObject& foes = world.CreateObject("Foes", parts.root);

    // Just the wave rig is moved onto the line of sight; the corpse shower further down gets the
    // player's position itself.
    parts.jettison = &BuildJettison(world, foes, templates,
                                    WaveCentre(parts, center, templates.enemiesTuning.jettison.altitude));
    parts.obstacles = &BuildObstacles(world, foes, templates);
    parts.warning = &BuildWarningOverlay(world, foes, templates);
    // Links the spawner to the on-screen sign, so it has to come after both are built. It sits on
    // the spawner's own object.
    WarningMirror mirror;
    mirror._spawner = parts.obstacles;
    mirror._sign = parts.warning;
    parts.obstacles->Owner().AddComponent<WarningMirror>(mirror);

    const PassingPlaneTuning& passing = templates.planesTuning.passing;
    PassingPlaneLauncher launcher;
    launcher._template = templates.passingPlane;
    // The tuning replaces the launcher's default extents and interval. It is filled in before the
    // component is added because the launch loop reads the interval once, when it starts.
    launcher._half = ToVector(passing.half);
    launcher._interval = {passing.interval[0], passing.interval[1]};
    world.CreateObject("Passing Planes", &foes).AddComponent<PassingPlaneLauncher>(launcher);

    BuildCorpseShower(world, foes, templates, center);
}

}  // namespace freefall

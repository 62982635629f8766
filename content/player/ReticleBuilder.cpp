/*
 * Works out where the aiming plane sits for a level's camera, how far the reticle may travel on
 * it, and builds the objects that carry it. Build drives the rest: Place fixes the camera pose and
 * the frame, then ClampXCurve and ClampY send viewport rays through OnFrame to find the limits of
 * the box. All of them share one ReticlePlacement, so the limits hold only for the pose it was
 * made from. The finished Aim is handed to the player as well as returned, so the player has to
 * exist first.
 */
#include "content/player/ReticleBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "camera/CameraOperator.h"
#include "content/player/ReticleTextures.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "content/scenes/Palette.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Player.h"

namespace freefall {

using namespace engine;

namespace {

// Vertical angle in degrees, used only when neither the level nor the engine offers a camera.
constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
// Below this the Shoot camera looks too flat to cross a level plane ahead of it.
constexpr float MIN_UPWARD_LOOK = 0.2f;
constexpr float HIT_MARKER_SCALE = 1.35f;
// How far out a ray may meet the plane, in frame distances.
constexpr float MAX_REACH = 4.0f;
// The part of the screen's width the box may reach on its nearest row.
constexpr float SCREEN_EDGE = 0.92f;

// The level's own camera comes first, then the main camera, then the default, so a level without a
// camera still gets a finite box.
float FieldOfView(const LevelParts& parts) {
    if (parts.camera != nullptr) return parts.camera->FieldOfView();
    if (const Camera* main = Camera::Main()) return main->FieldOfView();
    return DEFAULT_FIELD_OF_VIEW;
}

// The horizontal part of `v`, or `fallback` when it has none to speak of.
Vector3 Level(const Vector3& v, const Vector3& fallback) {
    // The limit is on the squared length, so a level part shorter than 0.01 counts as none and is
    // never normalised.
    const Vector3 flat{v.x, 0.0f, v.z};
    return SqrMagnitude(flat) > 1e-4f ? Normalized(flat) : fallback;
}

}  // namespace

// The plane lies the tuned height above the player, and the frame goes where the camera's line of
// sight meets it. With the camera at y 0, the player at y 10 and a height of 2, the rise is 12; a
// forward y of 0.8 then gives a distance of 15.
ReticlePlacement ReticleBuilder::Place(const LevelParts& parts, const PlayerTuning::Reticle& tuning,
                                       const Vector3& playerAt) {
    ReticlePlacement placement;
    const float planeY = playerAt.y + tuning.height;
    const CameraView* view =
        parts.cameraOperator != nullptr ? parts.cameraOperator->GetView(SHOOT_VIEW) : nullptr;
    if (view != nullptr) {
        placement.cameraPosition = view->AnchorPosition();
        placement.cameraRotation = view->ViewRotation();
    } else {
        // Nothing to go by: a camera under the player looking straight up, screen-up forward.
        placement.cameraPosition = playerAt - Vector3{0.0f, 4.0f, 0.0f};
        // The second direction must not be parallel to the first, so forward serves as screen-up
        // when looking straight up.
        placement.cameraRotation = LookRotation(Vec3::Up, Vec3::Forward);
    }
    const Vector3 forward = Rotate(placement.cameraRotation, Vec3::Forward);
    // Its level part becomes the frame's y axis. A camera looking along the horizon has a vertical
    // up with no level part, and its level forward is used instead.
    const Vector3 up = Rotate(placement.cameraRotation, Vec3::Up);
    const float rise = planeY - placement.cameraPosition.y;
    // Both conditions matter: a shallow look would put the frame very far away, and a plane at or
    // below the camera is never met by looking up.
    if (forward.y >= MIN_UPWARD_LOOK && rise > 0.0f) {
        // Forward has length one and climbs forward.y per unit travelled, so dividing the rise by
        // it gives the distance along the line of sight.
        placement.distance = rise / forward.y;
        placement.frameCenter = placement.cameraPosition + forward * placement.distance;
    } else {
        Log::Warning(
            "[Player] the \"{0}\" view does not look up at the aiming plane; the reticle waits above the "
            "player",
            SHOOT_VIEW);
        placement.frameCenter = Vector3{playerAt.x, planeY, playerAt.z};
        // Held at 1 or more because OnFrame multiplies this distance to limit its rays; at zero
        // every ray would end at the camera.
        placement.distance = std::max(1.0f, Distance(placement.cameraPosition, placement.frameCenter));
    }
    // The frame lies level, its y along the screen's up as seen from the camera.
    placement.frameRotation = LookRotation(Vec3::Up, Level(up, Level(forward, Vec3::Forward)));
    return placement;
}

// Builds the ray in camera space, turns it into the world, meets it with the plane and expresses
// the hit in the frame's own axes. The viewport's centre (0.5, 0.5) gives the camera's forward,
// which meets the plane at the frame's centre, so the result is (0, 0) when Place found a proper
// crossing.
Vector2 ReticleBuilder::OnFrame(const ReticlePlacement& placement, float fieldOfView, float aspect,
                                const Vector2& viewport) {
    // Half the vertical angle, in radians: 60 degrees gives tan 30, about 0.577.
    const float tanHalf = std::tan(fieldOfView * 0.5f * PI / 180.0f);
    // Viewport 0..1 becomes -1..1, and x is scaled by the aspect because the angle is vertical. At
    // aspect 0.5 the right edge lies at 0.577 * 0.5, about 0.289. The vector is left unnormalised
    // with z = 1, so the reach below counts depth along the camera's forward and compares directly
    // with the frame's distance.
    const Vector3 local{(2.0f * viewport.x - 1.0f) * tanHalf * aspect, (2.0f * viewport.y - 1.0f) * tanHalf,
                        1.0f};
    const Vector3 direction = Rotate(placement.cameraRotation, local);
    const Vector3 up = Rotate(placement.frameRotation, Vec3::Forward);  // the frame's normal
    const float towards = glm::dot(direction, up);
    // Distance from the camera to the plane along its normal; dividing it by the ray's share in
    // that direction gives the reach.
    const float rise = glm::dot(placement.frameCenter - placement.cameraPosition, up);
    // A ray that runs nearly along the plane meets it far away: held at a few times the
    // frame's own distance, so the box stays finite.
    const float reach = towards > 1e-3f ? std::min(rise / towards, placement.distance * MAX_REACH)
                                        : placement.distance * MAX_REACH;
    const Vector3 hit = placement.cameraPosition + direction * reach - placement.frameCenter;
    const Quaternion toFrame = glm::inverse(placement.frameRotation);
    const Vector3 onFrame = Rotate(toFrame, hit);
    // The frame's z is dropped. It is zero for a true hit, but not for a ray held short of the
    // plane.
    return Vector2{onFrame.x, onFrame.y};
}

// A fraction of 0.8 looks at the rows 0.1 and 0.9. On the middle column the ray has no sideways
// part, so the aspect passed here does not matter.
Vector2 ReticleBuilder::ClampY(const ReticlePlacement& placement, float fieldOfView, float heightFraction) {
    const float a = OnFrame(placement, fieldOfView, 1.0f, Vector2{0.5f, 0.5f - heightFraction * 0.5f}).y;
    const float b = OnFrame(placement, fieldOfView, 1.0f, Vector2{0.5f, 0.5f + heightFraction * 0.5f}).y;
    // Sorted so that x is the lower limit and y the upper, whichever row lies lower on the frame.
    return Vector2{std::min(a, b), std::max(a, b)};
}

// Samples the half-width at a few screen shapes and joins them with a smooth curve, so the box can
// follow the screen's shape without casting rays again.
AnimationCurve ReticleBuilder::ClampXCurve(const ReticlePlacement& placement, float fieldOfView,
                                           float widthFraction, float heightFraction) {
    // Screen height over width, the curve's input. The values must rise without repeats, as the
    // slopes divide by their differences.
    constexpr std::array<float, 7> RATIOS{1.0f, 1.33f, 1.78f, 2.0f, 2.17f, 2.5f, 3.0f};
    const float low = 0.5f - heightFraction * 0.5f;
    const float high = 0.5f + heightFraction * 0.5f;
    std::array<float, RATIOS.size()> halfWidths{};
    for (size_t i = 0; i < RATIOS.size(); ++i) {
        // OnFrame wants width over height, so a ratio of 2.0 becomes an aspect of 0.5.
        const float aspect = 1.0f / RATIOS[i];
        const float middle =
            OnFrame(placement, fieldOfView, aspect, Vector2{0.5f + widthFraction * 0.5f, 0.5f}).x;
        // The 0.92 is a share of the half-screen right of the middle, which puts this column at
        // viewport x 0.96.
        const float edge = SCREEN_EDGE * 0.5f + 0.5f;
        // On a tilted plane the screen shows a narrower strip where the plane is closer. Taking
        // the smaller of the top and bottom rows keeps the reticle on screen in both.
        const float nearest =
            std::min(std::abs(OnFrame(placement, fieldOfView, aspect, Vector2{edge, low}).x),
                     std::abs(OnFrame(placement, fieldOfView, aspect, Vector2{edge, high}).x));
        // The tuned width applies until it would pass the edge on the nearer row, and then the
        // edge wins.
        halfWidths[i] = std::min(std::abs(middle), nearest);
    }
    AnimationCurve curve;
    for (size_t i = 0; i < RATIOS.size(); ++i) {
        // Slopes from the neighbours, so the curve is smooth between the screens it was made for.
        const size_t before = i == 0 ? 0 : i - 1;
        // The first and last keys have one neighbour and use themselves for the other. The first
        // slope is thus the change in half-width from 1.0 to 1.33 divided by 0.33.
        const size_t after = i + 1 == RATIOS.size() ? i : i + 1;
        const float slope = (halfWidths[after] - halfWidths[before]) / (RATIOS[after] - RATIOS[before]);
        // The same slope on both sides of a key leaves no kink there.
        curve.AddKey(Keyframe{RATIOS[i], halfWidths[i], slope, slope});
    }
    return curve;
}

// Reads the player's position and hit zones once, so the player must already stand where it will
// aim from. The world in parts must be set, as it is used unchecked.
Aim& ReticleBuilder::Build(LevelParts& parts, const PlayerTuning& tuning, Player& player) {
    World& world = *parts.world;
    const PlayerTuning::Reticle& reticle = tuning.reticle;
    const ReticlePlacement placement = Place(parts, reticle, player.GetTransform().Position());
    const float fieldOfView = FieldOfView(parts);

    // The pointer's finger moves over its own plane; scaled by the ratio of the two planes'
    // distances from the camera, the reticle keeps under the finger.
    float factor = reticle.sensitivity;
    // With no pointer, or no plane set on it, the factor stays at the plain sensitivity.
    if (const InputUtils::World* pointer = InputUtils::World::Instance()) {
        if (const Collider* plane = pointer->WorldPlane.Get()) {
            const float pointerRise = plane->GetTransform().Position().y - placement.cameraPosition.y;
            const float aimRise = placement.frameCenter.y - placement.cameraPosition.y;
            // With the pointer's plane 6 above the camera and the aiming plane 12 above, the
            // factor doubles. A pointer plane level with the camera or below it is left out, since
            // the ratio would blow up or change sign.
            if (pointerRise > 0.5f) factor *= aimRise / pointerRise;
        }
    }

    // The player's own colliders, passed to Aim to be ignored so that the reticle does not lock on
    // to the shooter.
    std::vector<Ref<Collider>> body;
    if (const Hitboxes* zones = player.HitZones()) {
        for (const Ref<Hitbox>& zone : zones->Zones()) {
            // Empty references are skipped, so a list of nothing but empty ones also leads to the
            // fallback below.
            if (zone) body.emplace_back(zone->GetComponent<Collider>());
        }
        if (body.empty()) {
            // Zones are gathered when the character is created; until then read its colliders.
            for (Collider* collider : zones->Owner().GetComponentsInChildren<Collider>(true))
                body.emplace_back(collider);
        }
    }

    const Color color = Palette::Get(reticle.color);
    const Color locked = Palette::Get(reticle.lockedColor);
    const AnimationCurve clampX =
        ClampXCurve(placement, fieldOfView, reticle.widthFraction, reticle.heightFraction);
    const Vector2 clampY = ClampY(placement, fieldOfView, reticle.heightFraction);
    // The frame lies level, but the sprites should face the camera. Undoing the frame's rotation
    // first makes the two combine to exactly the camera's rotation, so the ring stays parallel to
    // the screen.
    const Quaternion facing = glm::inverse(placement.frameRotation) * placement.cameraRotation;
    const float size = reticle.size;

    SceneObject& frame =
        TemplateBuilder(world, FRAME)
            .At(placement.frameCenter)
            .Rotation(placement.frameRotation)
            .Child(RETICLE,
                   [&](TemplateBuilder& b) {
                       b.Rotation(facing)
                           .Add<SpriteRenderer>([size, color](SpriteRenderer& ring) {
                               ring.SetSprite(ReticleTextures::Ring());
                               ring.SetSize(Vector2{size});
                               ring.SetColor(color);
                           })
                           .Add<Aim>([&](Aim& aim) {
                               // One bit for the hitbox layer, so colliders on other layers do not
                               // count as targets.
                               aim._aimMask = 1u << GameLayers::HITBOX;
                               aim._clampXratioed = clampX;
                               aim._clampY = clampY;
                               aim._factor = factor;
                               aim._ignoreColliders = body;
                               aim._defaultColor = color;
                               aim._targetColor = locked;
                               // The ring's renderer is added ahead of Aim on the same object, so
                               // this lookup can find it. Keep that order.
                               aim._aimSprite = Ref<SpriteRenderer>(aim.GetComponent<SpriteRenderer>());
                               if (SceneObject* marker = aim.Owner().FindChild(HIT_MARKER))
                                   aim._hitSprite =
                                       Ref<SpriteRenderer>(marker->GetComponent<SpriteRenderer>());
                           })
                           .Child(HIT_MARKER, [&](TemplateBuilder& m) {
                               m.Add<SpriteRenderer>([size, color](SpriteRenderer& marker) {
                                   marker.SetSprite(ReticleTextures::HitMarker());
                                   // A little larger than the ring: a size of 1 gives a marker of
                                   // 1.35.
                                   marker.SetSize(Vector2{size * HIT_MARKER_SCALE});
                                   marker.SetColor(color);
                               });
                           });
                   })
            .BuildObject(parts.root);
    // Used without a check, which relies on the chain above having made the reticle child with an
    // Aim on it.
    Aim* aim = frame.FindChild(RETICLE)->GetComponent<Aim>();
    // Links the player to this reticle; building again points the player at the newer one.
    player._aim = Ref<Aim>(aim);
    return *aim;
}

}  // namespace freefall

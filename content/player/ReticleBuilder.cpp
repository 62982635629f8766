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

constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
// Below this the Shoot camera looks too flat to cross a level plane ahead of it.
constexpr float MIN_UPWARD_LOOK = 0.2f;
constexpr float HIT_MARKER_SCALE = 1.35f;

float FieldOfView(const LevelParts& parts) {
    if (parts.camera != nullptr) return parts.camera->FieldOfView();
    if (const Camera* main = Camera::Main()) return main->FieldOfView();
    return DEFAULT_FIELD_OF_VIEW;
}

// The horizontal part of `v`, or `fallback` when it has none to speak of.
Vector3 Level(const Vector3& v, const Vector3& fallback) {
    const Vector3 flat{v.x, 0.0f, v.z};
    return SqrMagnitude(flat) > 1e-4f ? Normalized(flat) : fallback;
}

}  // namespace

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
        placement.cameraRotation = LookRotation(Vec3::Up, Vec3::Forward);
    }
    const Vector3 forward = Rotate(placement.cameraRotation, Vec3::Forward);
    const Vector3 up = Rotate(placement.cameraRotation, Vec3::Up);
    const float rise = planeY - placement.cameraPosition.y;
    if (forward.y >= MIN_UPWARD_LOOK && rise > 0.0f) {
        placement.distance = rise / forward.y;
        placement.frameCenter = placement.cameraPosition + forward * placement.distance;
    } else {
        Log::Warning(
            "[Player] the \"{0}\" view does not look up at the aiming plane; the reticle waits above the "
            "player",
            SHOOT_VIEW);
        placement.frameCenter = Vector3{playerAt.x, planeY, playerAt.z};
        placement.distance = std::max(1.0f, Distance(placement.cameraPosition, placement.frameCenter));
    }
    // The frame lies level, its y along the screen's up as seen from the camera.
    placement.frameRotation = LookRotation(Vec3::Up, Level(up, Level(forward, Vec3::Forward)));
    return placement;
}

AnimationCurve ReticleBuilder::ClampXCurve(float fieldOfView, float distance, float widthFraction) {
    // Visible half-width = half-height / (height / width): k / r, keyed with its slope.
    const float halfHeight = distance * std::tan(fieldOfView * 0.5f * PI / 180.0f);
    const float k = halfHeight * widthFraction;
    AnimationCurve curve;
    for (const float ratio : {1.0f, 1.33f, 1.78f, 2.0f, 2.17f, 2.5f, 3.0f}) {
        const float slope = -k / (ratio * ratio);
        curve.AddKey(Keyframe{ratio, k / ratio, slope, slope});
    }
    return curve;
}

Aim& ReticleBuilder::Build(LevelParts& parts, const PlayerTuning& tuning, Player& player) {
    World& world = *parts.world;
    const PlayerTuning::Reticle& reticle = tuning.reticle;
    const ReticlePlacement placement = Place(parts, reticle, player.GetTransform().Position());
    const float fieldOfView = FieldOfView(parts);
    const float halfHeight = placement.distance * std::tan(fieldOfView * 0.5f * PI / 180.0f);

    // The pointer's finger moves over its own plane; scaled by the ratio of the two planes'
    // distances from the camera, the reticle keeps under the finger.
    float factor = reticle.sensitivity;
    if (const InputUtils::World* pointer = InputUtils::World::Instance()) {
        if (const Collider* plane = pointer->WorldPlane.Get()) {
            const float pointerRise = plane->GetTransform().Position().y - placement.cameraPosition.y;
            const float aimRise = placement.frameCenter.y - placement.cameraPosition.y;
            if (pointerRise > 0.5f) factor *= aimRise / pointerRise;
        }
    }

    std::vector<Ref<Collider>> body;
    if (const Hitboxes* zones = player.HitZones()) {
        for (const Ref<Hitbox>& zone : zones->Zones()) {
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
    const AnimationCurve clampX = ClampXCurve(fieldOfView, placement.distance, reticle.widthFraction);
    const Vector2 clampY{-halfHeight * reticle.heightFraction, halfHeight * reticle.heightFraction};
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
                               aim._aimMask = 1u << GameLayers::HITBOX;
                               aim._clampXratioed = clampX;
                               aim._clampY = clampY;
                               aim._factor = factor;
                               aim._ignoreColliders = body;
                               aim._defaultColor = color;
                               aim._targetColor = locked;
                               aim._aimSprite = Ref<SpriteRenderer>(aim.GetComponent<SpriteRenderer>());
                               if (SceneObject* marker = aim.Owner().FindChild(HIT_MARKER))
                                   aim._hitSprite =
                                       Ref<SpriteRenderer>(marker->GetComponent<SpriteRenderer>());
                           })
                           .Child(HIT_MARKER, [&](TemplateBuilder& m) {
                               m.Add<SpriteRenderer>([size, color](SpriteRenderer& marker) {
                                   marker.SetSprite(ReticleTextures::HitMarker());
                                   marker.SetSize(Vector2{size * HIT_MARKER_SCALE});
                                   marker.SetColor(color);
                               });
                           });
                   })
            .BuildObject(parts.root);
    Aim* aim = frame.FindChild(RETICLE)->GetComponent<Aim>();
    player._aim = Ref<Aim>(aim);
    return *aim;
}

}  // namespace freefall

#include "content/scenes/GameLayers.h"

#include "engine/LayerNames.h"
#include "engine/physics/PhysicsSystem.h"
#include "player/Hitbox.h"

namespace freefall {

void GameLayers::Apply(engine::World& world) {
    engine::LayerNames::SetLayerName(HITBOX, "Hitbox");
    engine::LayerNames::SetLayerName(PROJECTILE, "Projectile");
    engine::LayerNames::SetLayerName(CLOUD, "Cloud");
    engine::LayerNames::SetLayerName(RAGDOLL, "Ragdoll");
    engine::LayerNames::SetLayerName(PLANE, "Plane");
    Hitbox::HitboxLayer = HITBOX;

    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(world);
    // Projectiles are triggers that end on any contact: they must never meet a cloud,
    // another projectile or a plane's body.
    physics.SetLayerCollision(PROJECTILE, CLOUD, false);
    physics.SetLayerCollision(PROJECTILE, PROJECTILE, false);
    physics.SetLayerCollision(PROJECTILE, PLANE, false);
    // Hit zones are struck by bullets, planes and enemies' reach, never by each other: a
    // character's own zones overlap at every joint and would cost a contact each step.
    physics.SetLayerCollision(HITBOX, HITBOX, false);
    // Clouds only matter to the player's hit zones.
    physics.SetLayerCollision(CLOUD, CLOUD, false);
    physics.SetLayerCollision(CLOUD, RAGDOLL, false);
    physics.SetLayerCollision(CLOUD, PLANE, false);
    physics.SetLayerCollision(CLOUD, DEFAULT, false);
}

}  // namespace freefall

#pragma once
// The game's object layers and which of them collide. Every template puts its
// colliders on one of these; Apply names them and sets the physics layer matrix,
// and runs once when the boot scene is built.
namespace engine {
class World;
}

namespace freefall {

struct GameLayers {
    static constexpr int DEFAULT = 0;
    static constexpr int UI = 5;
    // The characters' hit zones (the aiming search and the projectiles look for these).
    static constexpr int HITBOX = 8;
    static constexpr int PROJECTILE = 9;
    // Clouds and fog clouds: triggers that only the player's body needs to touch.
    static constexpr int CLOUD = 10;
    // Limp bodies and ragdoll placeholders.
    static constexpr int RAGDOLL = 11;
    // Obstacle planes, the transport plane and the passing plane.
    static constexpr int PLANE = 12;

    static void Apply(engine::World& world);
};

}  // namespace freefall

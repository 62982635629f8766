#pragma once
// The player's rig as a template: the steering frame (Move) that slides and tilts the
// body, the two stance poses inside it, the parachute, and the skydiver itself (Player
// and Shoot on the body; animator, aim and look rigs, ragdoll, hit zones with a
// critical head, pistol and death effect on the character). The reticle is not part of
// it: it is placed for each level's camera (PlayerParts).
//
//   Player Rig [Move]
//     Steer                      moved sideways by the steering
//       Tilt                     tilted towards the travel
//         Freefall Pose, Shoot Pose
//         Parachute [Animator]   Canopy, Puff
//         Player [Rigidbody, Player, Shoot]   turned to a stance pose
//           Drift                wanders while aiming
//             Skydiver [Animator, PlayerAnimatorController, AimIK, LookAtIK, IkAimAt,
//                       IkLookAt, RagdollControl, Hitboxes]   bones, pistol in the right hand
#include <memory>

#include "content/player/PlayerTuning.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class Weapon;

struct PlayerFxTemplates {
    engine::SceneObject* criticalSpark = nullptr;
    engine::SceneObject* muzzleFlash = nullptr;
    engine::SceneObject* bulletCase = nullptr;
};

class PlayerTemplate {
public:
    static constexpr const char* RIG = "Player Rig";
    static constexpr const char* STEER = "Steer";
    static constexpr const char* TILT = "Steer/Tilt";
    static constexpr const char* FREEFALL_POSE = "Steer/Tilt/Freefall Pose";
    static constexpr const char* SHOOT_POSE = "Steer/Tilt/Shoot Pose";
    static constexpr const char* PARACHUTE = "Steer/Tilt/Parachute";
    static constexpr const char* PLAYER = "Steer/Tilt/Player";
    static constexpr const char* DRIFT = "Steer/Tilt/Player/Drift";
    static constexpr const char* SKYDIVER = "Steer/Tilt/Player/Drift/Skydiver";
    static constexpr const char* PLAYER_TAG = "Player";

    // `weapon` is shared by every copy (its projectile already resolved).
    static engine::SceneObject& Build(engine::World& world, const PlayerTuning& tuning,
                                      std::shared_ptr<Weapon> weapon, const PlayerFxTemplates& fx);
};

}  // namespace freefall

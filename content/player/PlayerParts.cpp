// The player builder of a level scene: a copy of the player's rig under the level's
// root, its reticle placed for the level's camera, and the steering, reticle and gun
// handed to the parts that follow.
#include <algorithm>
#include <cmath>

#include "camera/CameraOperator.h"
#include "content/player/PlayerTemplate.h"
#include "content/player/PlayerTemplates.h"
#include "content/player/ReticleBuilder.h"
#include "content/scenes/LevelParts.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "foundation/Pool.h"
#include "input/World.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "player/Weapon.h"

namespace freefall {

namespace {

constexpr const char* FALL_VIEW = "Fall";

// Enough copies made before play that a burst of fire never copies a template mid-frame:
// every bullet that can be in the air at once, and their effects.
void PrewarmPools(const PlayerTemplateSet& templates) {
    Pool* pool = Pool::Instance();
    if (pool == nullptr) return;  // the level runs without a boot scene (tools, tests)
    const float rate = templates.weapon->Firerate();
    const int inFlight =
        std::isfinite(rate)
            ? std::clamp(static_cast<int>(std::ceil(rate * templates.tuning.bullet.lifetime)), 1, 64)
            : 1;
    pool->PrewarmPool(*templates.bullet, inFlight + 2);
    pool->PrewarmPool(*templates.hitSpark, 6);
    pool->PrewarmPool(*templates.criticalSpark, 3);
    pool->PrewarmPool(*templates.muzzleFlash, 3);
    pool->PrewarmPool(*templates.bulletCase, 6);
}

// The finger moves over the world pointer's plane; scaled by how much farther below the
// "Fall" camera the body is than that plane, the body keeps under the finger.
float SteeringScale(const LevelParts& parts, float bodyHeight) {
    const InputUtils::World* pointer = InputUtils::World::Instance();
    const engine::Collider* plane = pointer != nullptr ? pointer->WorldPlane.Get() : nullptr;
    const CameraView* view =
        parts.cameraOperator != nullptr ? parts.cameraOperator->GetView(FALL_VIEW) : nullptr;
    if (plane == nullptr || view == nullptr) return 1.0f;
    const float cameraHeight = view->AnchorPosition().y;
    const float planeDrop = cameraHeight - plane->GetTransform().Position().y;
    const float bodyDrop = cameraHeight - bodyHeight;
    // A plane level with the camera or above it gives no useful ratio: the tuning stands.
    if (planeDrop < 0.5f || bodyDrop <= 0.0f) return 1.0f;
    return bodyDrop / planeDrop;
}

}  // namespace

void BuildPlayerParts(LevelParts& parts) {
    if (parts.world == nullptr || parts.root == nullptr) {
        engine::Log::Error("[Player] the level has no world or root to build the player in; no player");
        return;
    }
    const PlayerTemplateSet& templates = PlayerTemplates::For(*parts.world);
    engine::SceneObject* rig = parts.world->Instantiate(*templates.rig, parts.root);
    if (rig == nullptr) {
        engine::Log::Error("[Player] the player's rig could not be copied; no player");
        return;
    }
    rig->SetName(PlayerTemplate::RIG);
    engine::SceneObject* body = rig->FindChild(PlayerTemplate::PLAYER);
    Player* player = body != nullptr ? body->GetComponent<Player>() : nullptr;
    if (player == nullptr) {
        engine::Log::Error("[Player] the player's rig has no Player at '{0}'", PlayerTemplate::PLAYER);
        return;
    }
    parts.player = player;
    parts.move = rig->GetComponent<Move>();
    if (parts.move != nullptr)
        parts.move->_sensitivity =
            templates.tuning.steering.sensitivity * SteeringScale(parts, player->GetTransform().Position().y);
    parts.shoot = player->Gun();
    parts.aim = &ReticleBuilder::Build(parts, templates.tuning, *player);
    PrewarmPools(templates);
}

}  // namespace freefall

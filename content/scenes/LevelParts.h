#pragma once
// What the builders of a level scene hand each other while they assemble it. The level
// scene builder fills `world` and `design`, then calls, in this order, the sky builder
// (camera rig, clouds, ground, cinematics), the player builder (the skydiver and the
// steering, aiming and shooting), the foes builder (enemy waves, obstacle planes,
// warning marker) and the sound cues; each reads what the earlier ones left and fills
// its own fields. Finally the level scene makes the LevelInfo from these references.
//
// Templates are built once per world and reused by every level load: every builder
// keeps its own per-world template cache, and copies come from the scene's Pool.
#include <memory>

#include "engine/Ref.h"

namespace engine {
class Camera;
class Material;
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class Aim;
class CameraOperator;
class CameraShaker;
class Cinematics;
class CloudSpawner;
class EnemiesJettison;
class Ground;
class LD;
class Move;
class ObstacleSpawner;
class Player;
class Shoot;
class WarningCanvas;

struct LevelParts {
    engine::World* world = nullptr;
    std::shared_ptr<LD> design;
    // The level's root object: every builder parents its objects here, so unloading the
    // level scene takes them all.
    engine::SceneObject* root = nullptr;

    // Sky builder.
    CameraOperator* cameraOperator = nullptr;
    engine::Camera* camera = nullptr;
    CameraShaker* cameraShaker = nullptr;
    CloudSpawner* clouds = nullptr;
    Ground* ground = nullptr;
    std::shared_ptr<engine::Material> groundIslandMaterial;
    Cinematics* cinematics = nullptr;

    // Player builder.
    Player* player = nullptr;
    Move* move = nullptr;
    Aim* aim = nullptr;
    Shoot* shoot = nullptr;

    // Foes builder.
    EnemiesJettison* jettison = nullptr;
    ObstacleSpawner* obstacles = nullptr;
    WarningCanvas* warning = nullptr;
};

// Each is defined by its own folder: content/sky, content/player, content/foes, content/sound.
void BuildSkyParts(LevelParts& parts);
void BuildPlayerParts(LevelParts& parts);
void BuildFoeParts(LevelParts& parts);
void BuildSoundCues(LevelParts& parts);

}  // namespace freefall

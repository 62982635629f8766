#pragma once
// The player's templates for one world, built on first use and kept for every level
// load after it: the rig, the bullet and the effects, and the weapon asset they share.
// A template that has gone (its world was torn down, or it was destroyed) is built again.
#include <memory>

#include "content/player/PlayerTuning.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class Weapon;

struct PlayerTemplateSet {
    static constexpr const char* WEAPON_PATH = "data/Weapon.json";

    PlayerTuning tuning;
    std::shared_ptr<Weapon> weapon;
    engine::Ref<engine::SceneObject> rig;
    engine::Ref<engine::SceneObject> bullet;
    engine::Ref<engine::SceneObject> hitSpark;
    engine::Ref<engine::SceneObject> criticalSpark;
    engine::Ref<engine::SceneObject> muzzleFlash;
    engine::Ref<engine::SceneObject> bulletCase;

    // Every template is alive and belongs to `world`.
    bool IsValidFor(const engine::World& world) const;
};

class PlayerTemplates {
public:
    // The set for `world`, built from the shipped tuning and weapon files when needed.
    static const PlayerTemplateSet& For(engine::World& world);
    // Builds a fresh set from the given tuning and weapon (a missing weapon gets the defaults).
    static PlayerTemplateSet Build(engine::World& world, const PlayerTuning& tuning,
                                   std::shared_ptr<Weapon> weapon);
};

}  // namespace freefall

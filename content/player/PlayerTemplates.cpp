/*
 * Builds the player's templates in dependency order and caches one set for the world in use. A
 * request first checks that the cached templates still exist in that world and otherwise replaces
 * the whole set from the tuning and weapon files. Effects come first because the bullet and the
 * rig refer to them, and the weapon gets its bullet before the rig shares it.
 */
#include "content/player/PlayerTemplates.h"

#include "content/player/PlayerTemplate.h"
#include "content/player/ProjectileTemplates.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "player/Weapon.h"

namespace freefall {

using engine::Ref;
using engine::SceneObject;

bool PlayerTemplateSet::IsValidFor(const engine::World& world) const {
    for (const Ref<SceneObject>* each :
         {&rig, &bullet, &hitSpark, &criticalSpark, &muzzleFlash, &bulletCase}) {
        // Emptiness is tested before the reference is followed. A single lost template is enough
        // to rebuild the set.
        if (!*each || &(*each)->GetWorld() != &world) return false;
    }
    return weapon != nullptr;
}

PlayerTemplateSet PlayerTemplates::Build(engine::World& world, const PlayerTuning& tuning,
                                         std::shared_ptr<Weapon> weapon) {
    PlayerTemplateSet set;
    set.tuning = tuning;
    set.weapon = weapon != nullptr ? std::move(weapon) : std::make_shared<Weapon>();
    set.hitSpark =
        &ProjectileTemplates::BuildSpark(world, tuning.effects, ProjectileTemplates::HIT_SPARK, 1.0f);
    set.criticalSpark =
        &ProjectileTemplates::BuildSpark(world, tuning.effects, ProjectileTemplates::CRITICAL_SPARK, 2.0f);
    set.muzzleFlash = &ProjectileTemplates::BuildMuzzleFlash(world, tuning.effects);
    set.bulletCase = &ProjectileTemplates::BuildBulletCase(world);
    set.bullet = &ProjectileTemplates::BuildBullet(world, tuning, set.hitSpark.Get());
    const std::string& named = set.weapon->_projectileName;
    // An unknown projectile name only causes a warning; the standard bullet is used either way.
    if (!named.empty() && named != ProjectileTemplates::BULLET)
        engine::Log::Warning("[Weapon] no projectile template named '{0}'; the gun fires '{1}'", named,
                             ProjectileTemplates::BULLET);
    set.weapon->SetProjectile(set.bullet.Get());
    set.rig = &PlayerTemplate::Build(
        world, tuning, set.weapon,
        PlayerFxTemplates{set.criticalSpark.Get(), set.muzzleFlash.Get(), set.bulletCase.Get()});
    return set;
}

const PlayerTemplateSet& PlayerTemplates::For(engine::World& world) {
    // One world runs at a time; another world (a test's, say) simply rebuilds.
    static PlayerTemplateSet cache;
    // The cache starts empty, so the first call always builds. Later rebuilds assign into the same
    // object, so a reference kept by a caller then shows the new world's set.
    if (!cache.IsValidFor(world)) {
        cache = Build(world, PlayerTuning::Load(),
                      Weapon::LoadFile(engine::Application::ContentPath(PlayerTemplateSet::WEAPON_PATH)));
    }
    return cache;
}

}  // namespace freefall

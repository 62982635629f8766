#pragma once
// A gun's data: how often it fires, the damage it deals per second, and the projectile
// template it throws. Loaded from a JSON data asset; shared, never changed in play.
#include <limits>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace freefall {

class Weapon {
public:
    // Authored.
    float _firerate = 1.0f;                        // shots per second
    float _dps = 100.0f;                           // damage per second
    engine::Ref<engine::SceneObject> _projectile;  // template
    // The projectile template's name in the asset; the scene resolves it into _projectile.
    std::string _projectileName;

    float Firerate() const { return _firerate; }
    void SetFirerate(float shotsPerSecond) { _firerate = shotsPerSecond; }
    float DpS() const { return _dps; }
    void SetDpS(float damagePerSecond) { _dps = damagePerSecond; }
    engine::SceneObject* Projectile() const { return _projectile.Get(); }
    void SetProjectile(engine::SceneObject* projectile) { _projectile = projectile; }

    // Seconds between shots; infinite (never fires) without a positive fire rate.
    float FireDelay() const {
        return _firerate > 0.0f ? 1.0f / _firerate : std::numeric_limits<float>::infinity();
    }
    // Damage of one shot; 0 without a positive fire rate.
    float Damage() const { return _firerate > 0.0f ? _dps / _firerate : 0.0f; }

    // Reads {"firerate": n, "dps": n, "projectile": "name"}: the file and the problem are
    // logged and null returned for a file that cannot be read as a whole.
    static std::shared_ptr<Weapon> LoadFile(const std::string& path);
    static std::shared_ptr<Weapon> LoadText(const std::string& text, const std::string& source);
};

}  // namespace freefall

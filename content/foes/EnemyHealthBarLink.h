#pragma once
// Ties an enemy to its world-space health bar: the bar stays hidden until the first hit,
// then shows the enemy's share of health, standing above the enemy along the main
// camera's up so it never covers the body, and goes when the health runs out.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Enemy;
class HealthBar;

class EnemyHealthBarLink : public engine::Component {
public:
    EnemyHealthBarLink() = default;
    // Copies authored fields only.
    EnemyHealthBarLink(const EnemyHealthBarLink& other);

    // Authored.
    engine::Ref<Enemy> _enemy;
    engine::Ref<HealthBar> _bar;
    engine::Ref<engine::SceneObject> _anchor;  // what the bar follows
    float _offset = 1.4f;

    float ShownShare() const { return _shown; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float _shown = 1.0f;
};

}  // namespace freefall

#pragma once
// The puff an enemy leaves where it dies: a pooled effect made at the enemy's middle
// when it dies. It listens again on every activation, since a forced return to the
// pool drops the enemy's death listeners.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class Enemy;
class Pool;

class EnemyDeathBurst : public engine::Component {
public:
    EnemyDeathBurst() = default;
    // Copies authored fields only.
    EnemyDeathBurst(const EnemyDeathBurst& other);

    // Authored.
    engine::Ref<Enemy> _enemy;
    engine::Ref<engine::SceneObject> _effect;  // template

    void Died(Enemy& enemy);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<Pool> m_pool;
};

}  // namespace freefall

/*
 * Listens to the enemy's death event while enabled and answers it by asking the pool for a copy of
 * the effect template.
 */
#include "content/foes/EnemyDeathBurst.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "foundation/Pool.h"
#include "world/Enemy.h"

namespace freefall {

EnemyDeathBurst::EnemyDeathBurst(const EnemyDeathBurst& other)
    : engine::Component(other), _enemy(other._enemy), _effect(other._effect) {}

void EnemyDeathBurst::OnEnable() {
    if (Enemy* enemy = _enemy.Get()) {
        // Removing first means a subscription left from an earlier activation is not doubled, so
        // one death makes one puff.
        enemy->OnDeath.Remove(this, &EnemyDeathBurst::Died);
        enemy->OnDeath.Add(this, &EnemyDeathBurst::Died);
    }
}

void EnemyDeathBurst::OnDisable() {
    if (Enemy* enemy = _enemy.Get()) enemy->OnDeath.Remove(this, &EnemyDeathBurst::Died);
}

void EnemyDeathBurst::Died(Enemy& enemy) {
    engine::SceneObject* effect = _effect.Get();
    if (effect == nullptr) return;
    // Looked up at the first death rather than on enable, and again if the cached reference has
    // emptied.
    if (!m_pool) m_pool = Pool::Instance();
    if (Pool* pool = m_pool.Get()) {
        pool->Create(*effect, enemy.MidPosition(), engine::IDENTITY_ROTATION);
    } else {
        engine::Log::Warning("EnemyDeathBurst on '{0}': no pool to make the effect from; skipped",
                             Owner().Name());
    }
}

}  // namespace freefall

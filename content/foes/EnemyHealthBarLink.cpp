/*
 * Each frame places the anchor that the bar follows, then compares the enemy's share of health
 * with the last one shown and touches the bar only when it differs.
 */
#include "content/foes/EnemyHealthBarLink.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "player/HealthBar.h"
#include "world/Enemy.h"

namespace freefall {

EnemyHealthBarLink::EnemyHealthBarLink(const EnemyHealthBarLink& other)
    : engine::Component(other),
      _enemy(other._enemy),
      _bar(other._bar),
      _anchor(other._anchor),
      _offset(other._offset) {}

void EnemyHealthBarLink::OnEnable() {
    _shown = 1.0f;
    HealthBar* bar = _bar.Get();
    if (bar == nullptr) return;
    bar->Setup(_anchor.Get(), 1.0f);
    // A copy handed back mid-fight comes out again with its bar hidden.
    if (bar->IsShowing()) bar->Hide();
}

void EnemyHealthBarLink::OnUpdate() {
    const Enemy* enemy = _enemy.Get();
    HealthBar* bar = _bar.Get();
    if (enemy == nullptr || bar == nullptr) return;
    if (engine::SceneObject* anchor = _anchor.Get()) {
        const engine::Camera* camera = engine::Camera::Main();
        const engine::Vector3 up = camera != nullptr ? camera->GetTransform().Up() : engine::Vec3::Up;
        anchor->GetTransform().SetPosition(enemy->MidPosition() + up * _offset);
    }
    // 25 of 100 health gives 0.25; a maximum of zero or less counts as empty instead of dividing
    // by it.
    const float share = enemy->_maxHealth > 0.0f ? enemy->Health() / enemy->_maxHealth : 0.0f;
    if (share == _shown) return;
    _shown = share;
    // A hidden bar is opened only for a share above zero, so one fatal hit from full health
    // refreshes it without showing it.
    if (share > 0.0f && !bar->IsShowing()) bar->Show();
    bar->Refresh(share);
}

}  // namespace freefall

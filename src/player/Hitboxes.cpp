#include "player/Hitboxes.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "player/Hitbox.h"

namespace freefall {

void Hitboxes::OnCreate() {
    if (_hitboxes.empty()) {
        for (Hitbox* zone : Owner().GetComponentsInChildren<Hitbox>(/*includeInactive=*/true)) {
            _hitboxes.emplace_back(zone);
        }
    }
    // Each zone once, and no empty slots: a zone listed twice would report its hits twice.
    std::vector<engine::Ref<Hitbox>> unique;
    unique.reserve(_hitboxes.size());
    for (const engine::Ref<Hitbox>& zone : _hitboxes) {
        if (!zone) continue;
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const auto& kept) { return kept.Get() == zone.Get(); }))
            unique.push_back(zone);
    }
    _hitboxes = std::move(unique);
    // The stored switches start as the zones are, so the first request either way counts.
    _isEnabled =
        std::any_of(_hitboxes.begin(), _hitboxes.end(), [](const auto& zone) { return zone->IsEnabled(); });
    _ignoreObstacle = std::any_of(_hitboxes.begin(), _hitboxes.end(),
                                  [](const auto& zone) { return zone->IgnoreObstacle; });
}

void Hitboxes::OnEnable() {
    for (const engine::Ref<Hitbox>& zone : _hitboxes) {
        if (!zone) continue;
        // A zone copied from a live body already holds a registration for this copy.
        zone->OnHit.Remove(this, &Hitboxes::ForwardHit);
        zone->OnHit.Add(this, &Hitboxes::ForwardHit);
    }
}

void Hitboxes::OnDisable() {
    for (const engine::Ref<Hitbox>& zone : _hitboxes) {
        if (zone) zone->OnHit.Remove(this, &Hitboxes::ForwardHit);
    }
}

void Hitboxes::ForwardHit(const HitData& hitData) {
    OnHit.Invoke(hitData);
}

void Hitboxes::SetIsEnabled(bool enabled) {
    const bool inStep = std::all_of(_hitboxes.begin(), _hitboxes.end(), [enabled](const auto& zone) {
        return !zone || zone->IsEnabled() == enabled;
    });
    if (enabled == _isEnabled && inStep) return;
    _isEnabled = enabled;
    for (const engine::Ref<Hitbox>& zone : _hitboxes) {
        if (zone) zone->SetIsEnabled(enabled);
    }
}

void Hitboxes::SetIgnoreObstacles(bool ignore) {
    const bool inStep = std::all_of(_hitboxes.begin(), _hitboxes.end(), [ignore](const auto& zone) {
        return !zone || zone->IgnoreObstacle == ignore;
    });
    if (ignore == _ignoreObstacle && inStep) return;
    _ignoreObstacle = ignore;
    for (const engine::Ref<Hitbox>& zone : _hitboxes) {
        if (zone) zone->IgnoreObstacle = ignore;
    }
}

}  // namespace freefall

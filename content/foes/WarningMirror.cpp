/*
 * Polls the spawner's planes on each update and switches the on-screen sign to match their own
 * markers.
 */
#include "content/foes/WarningMirror.h"

#include "game/WarningCanvas.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

WarningMirror::WarningMirror(const WarningMirror& other)
    : engine::Component(other), _spawner(other._spawner), _sign(other._sign) {}

bool WarningMirror::AnyPlaneWarns() const {
    const ObstacleSpawner* spawner = _spawner.Get();
    if (spawner == nullptr) return false;
    // Unset planes and planes without a marker are skipped; the first showing marker settles the
    // answer.
    for (const engine::Ref<ObstaclePlane>& plane : spawner->CurrentPlanes()) {
        if (!plane) continue;
        const WarningCanvas* marker = plane->_warningCanvas.Get();
        if (marker != nullptr && marker->IsShowing()) return true;
    }
    return false;
}

void WarningMirror::OnUpdate() {
    WarningCanvas* sign = _sign.Get();
    if (sign == nullptr) return;
    const bool warns = AnyPlaneWarns();
    // Acting only on a change keeps Show from being called again on every update while a plane
    // warns.
    if (warns && !sign->IsShowing()) {
        sign->Show();
    } else if (!warns && sign->IsShowing()) {
        sign->Hide();
    }
}

}  // namespace freefall

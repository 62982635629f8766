#pragma once
// Small helpers the enemy spawners share: their lists of enemies, and the defaults a
// spawner falls back on when the scene gave it no spawn point or no visibility renderer.
#include <algorithm>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace freefall {

class Enemy;

// Takes `enemy` out of `list`; false when it was not there.
inline bool EraseEnemy(std::vector<engine::Ref<Enemy>>& list, const Enemy& enemy) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const engine::Ref<Enemy>& e) { return e.Get() == &enemy; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// With no spawn point the spawner's own object is the only one; with no renderer the
// spawner's own mesh renderer (added when missing) decides whether it is on screen.
inline void UseOwnObjectWhereUnset(engine::SceneObject& owner,
                                   std::vector<engine::Ref<engine::SceneObject>>& spawnPoints,
                                   engine::Ref<engine::Renderer>& renderer) {
    if (spawnPoints.empty()) spawnPoints.emplace_back(&owner);
    if (!renderer) {
        engine::MeshRenderer* own = owner.GetComponent<engine::MeshRenderer>();
        renderer = own != nullptr ? own : &owner.AddComponent<engine::MeshRenderer>();
    }
}

}  // namespace freefall

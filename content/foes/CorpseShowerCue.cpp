/*
 * Polls the level each frame until it reports its ending, then plays the shower once; enabling the
 * component again re-arms it.
 */
#include "content/foes/CorpseShowerCue.h"

#include "game/LevelInfo.h"
#include "world/CorpseShower.h"

namespace freefall {

CorpseShowerCue::CorpseShowerCue(const CorpseShowerCue& other)
    : engine::Component(other), _shower(other._shower) {}

void CorpseShowerCue::OnEnable() {
    _played = false;
}

void CorpseShowerCue::OnUpdate() {
    if (_played) return;
    const LevelInfo* level = LevelInfo::Instance();
    if (level == nullptr || !level->IsEnding()) return;
    // Latched before the reference is resolved, so an empty one is not retried.
    _played = true;
    if (CorpseShower* shower = _shower.Get()) shower->Play();
}

}  // namespace freefall

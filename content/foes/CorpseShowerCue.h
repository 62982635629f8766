#pragma once
// Starts the level's corpse shower once, when the level's ending begins: as the
// parachute opens, the enemies killed in the attempt rain down past the player.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace freefall {

class CorpseShower;

class CorpseShowerCue : public engine::Component {
public:
    CorpseShowerCue() = default;
    // Copies authored fields only.
    CorpseShowerCue(const CorpseShowerCue& other);

    // Authored.
    engine::Ref<CorpseShower> _shower;

    bool HasPlayed() const { return _played; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _played = false;
};

}  // namespace freefall

#pragma once
// The desktop's mute key: M mutes all audio, or unmutes it when muted. The stored flag
// follows, so the choice survives a restart.
#include "engine/Component.h"
#include "engine/input/KeyCode.h"

namespace freefall {

class AudioController;

class MuteKey : public engine::Component {
public:
    engine::KeyCode _key = engine::KeyCode::M;

    // Mutes when not muted, unmutes when muted; the start screen's button uses it too.
    static void ToggleMute(AudioController& controller);

protected:
    void OnUpdate() override;
};

}  // namespace freefall

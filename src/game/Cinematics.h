#pragma once
// The level's scripted sequences, one agent each: the intro before play, the outro at
// victory. A level without this component skips both.
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "foundation/SceneSingleton.h"
#include "game/CinematicAgent.h"

namespace freefall {

class Cinematics : public SceneSingleton<Cinematics> {
public:
    enum class ECinematic : int32_t { Intro = 0, Outro = 1 };

    // Plays the agent of `cinematic`. Without a live, active agent for it the sequence is
    // skipped (logged) and `onEnd` runs at once, so whatever waits on it still goes on.
    void Play(ECinematic cinematic, CinematicAgent::Callback onEnd);

    const std::vector<engine::Ref<CinematicAgent>>& CinematicAgents() const { return _cinematicAgents; }
    void SetCinematicAgents(std::vector<engine::Ref<CinematicAgent>> agents) {
        _cinematicAgents = std::move(agents);
    }

private:
    std::vector<engine::Ref<CinematicAgent>> _cinematicAgents;
};

}  // namespace freefall

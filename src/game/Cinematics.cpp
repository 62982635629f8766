/*
 * Uses the cinematic's enum value as an index into the agent list and hands the end callback to
 * that agent, or runs it directly when the agent cannot play.
 */
#include "game/Cinematics.h"

#include "engine/Log.h"
#include "foundation/Liveness.h"

namespace freefall {

namespace {

const char* CinematicName(Cinematics::ECinematic cinematic) {
    switch (cinematic) {
        case Cinematics::ECinematic::Intro:
            return "Intro";
        case Cinematics::ECinematic::Outro:
            return "Outro";
    }
    return "?";
}

}  // namespace

void Cinematics::Play(ECinematic cinematic, CinematicAgent::Callback onEnd) {
    // A negative value turns into a huge size_t, so the single bound test below covers both ends.
    const auto index = static_cast<size_t>(cinematic);
    CinematicAgent* agent = index < _cinematicAgents.size() ? _cinematicAgents[index].Get() : nullptr;
    if (agent == nullptr || !VelmoraTools::IsAlive(agent) || !agent->IsActiveAndEnabled()) {
        engine::Log::Warning("[Cinematics] no playable agent for the {0} cinematic; it is skipped",
                             CinematicName(cinematic));
        if (onEnd) engine::CallGuarded("Cinematics end callback", onEnd);
        return;
    }
    agent->Play(std::move(onEnd));
}

}  // namespace freefall

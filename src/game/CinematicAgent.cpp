#include "game/CinematicAgent.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"

namespace freefall {

void CinematicAgent::Play(Callback onEnd) {
    if (onEnd) _pendingOnEnd.push_back(std::move(onEnd));
    OnStart.Invoke();
    _onStartEvent.Invoke();
    Play();
}

void CinematicAgent::Play() {
    StopTask(_player);
    ++_playSerial;
    _player = StartTask(Playing());
}

bool CinematicAgent::NeedsSorting() const {
    float previous = 0.0f;
    for (const CinematicEvent& event : _cinematicEvents) {
        if (event.Time < previous) return true;
        previous = event.Time;
    }
    return false;
}

engine::Task CinematicAgent::Playing() {
    if (_camera) _camera->SetEnabled(true);
    engine::World& world = GetWorld();
    // A callback below may play the agent again; this run must then leave it to the new one.
    const uint32_t play = _playSerial;
    const double startedAt = world.GetTime().GameTime();
    // Events play in array order even when out of order; the author is told once a play.
    if (NeedsSorting()) engine::Log::Warning("{0} Cinematic events needs sorting!", Owner().Name());
    for (size_t i = 0; i < _cinematicEvents.size(); ++i) {
        const double elapsed = world.GetTime().GameTime() - startedAt;
        const double time = _cinematicEvents[i].Time;
        if (time > elapsed) co_await engine::Wait(time - elapsed);
        // The list may have been edited by a callback meanwhile.
        if (i < _cinematicEvents.size()) Trigger(_cinematicEvents[i]);
        if (play != _playSerial) co_return;
    }
    const double elapsed = world.GetTime().GameTime() - startedAt;
    const double rest = std::max(0.0, static_cast<double>(_fullDuration) - elapsed);
    if (rest > 0.0) co_await engine::Wait(rest);

    _onEndEvent.Invoke();
    OnEnd.Invoke();
    // Taken out first: a callback may play this agent again and hand in its own.
    std::vector<Callback> pending = std::move(_pendingOnEnd);
    _pendingOnEnd.clear();
    for (Callback& callback : pending) engine::CallGuarded("CinematicAgent end callback", callback);
    if (play != _playSerial) co_return;
    engine::Log::Info("{0} end!", Owner().Name());
    if (_camera) _camera->SetEnabled(false);
    if (_destroyAtEnd) world.Destroy(Owner());
}

void CinematicAgent::Trigger(CinematicEvent& event) {
    if (engine::Animator* animator = event.Animator.Get()) {
        switch (event.Type) {
            case EParameter::Int:
                animator->SetInteger(event.Parameter, event.SetIntTo);
                break;
            case EParameter::Trigger:
                animator->SetTrigger(event.Parameter);
                break;
            case EParameter::Bool:
                animator->SetBool(event.Parameter, event.SetBoolTo);
                break;
        }
    }
    event.AdditionalEvent.Invoke();
}

}  // namespace freefall

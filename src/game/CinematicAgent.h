#pragma once
// One scripted sequence: a timeline of events that set animator parameters (and raise
// authored callbacks) at given times, seen through its own camera while it plays.
//
// The callback given to Play(onEnd) runs once, at the end of the sequence it was given
// with (or of the one that replaced it); code that wants every end subscribes to OnEnd.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"

namespace freefall {

class CinematicAgent : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* DEFAULT_PARAMETER = "Parameter";

    enum class EParameter : int32_t { Bool = 0, Trigger = 1, Int = 2 };

    struct CinematicEvent {
        float Time = 0.0f;  // seconds after the start
        engine::Ref<engine::Animator> Animator;
        std::string Parameter = DEFAULT_PARAMETER;
        EParameter Type = EParameter::Trigger;
        bool SetBoolTo = false;
        int SetIntTo = 0;
        engine::Event<> AdditionalEvent;  // raised after the parameter is set
    };

    // Adds `onEnd` (may be empty) for this play, raises the start listeners and restarts.
    void Play(Callback onEnd);
    // Restarts the sequence without touching any listener.
    void Play();
    bool IsPlaying() const { return _player.IsRunning(); }

    // Some event's time is lower than the one before it (the first compared against 0).
    bool NeedsSorting() const;

    engine::Camera* Camera() const { return _camera.Get(); }
    void SetCamera(engine::Camera* camera) { _camera = camera; }
    const std::vector<CinematicEvent>& CinematicEvents() const { return _cinematicEvents; }
    std::vector<CinematicEvent>& CinematicEvents() { return _cinematicEvents; }
    void SetCinematicEvents(std::vector<CinematicEvent> events) { _cinematicEvents = std::move(events); }
    float FullDuration() const { return _fullDuration; }
    void SetFullDuration(float seconds) { _fullDuration = seconds; }
    bool DestroyAtEnd() const { return _destroyAtEnd; }
    void SetDestroyAtEnd(bool destroy) { _destroyAtEnd = destroy; }

    engine::Event<> OnEnd;
    engine::Event<> OnStart;
    engine::Event<>& OnEndEvent() { return _onEndEvent; }
    engine::Event<>& OnStartEvent() { return _onStartEvent; }

private:
    engine::Task Playing();
    static void Trigger(CinematicEvent& event);

    engine::Ref<engine::Camera> _camera;
    std::vector<CinematicEvent> _cinematicEvents;
    float _fullDuration = 5.0f;
    bool _destroyAtEnd = true;
    engine::TaskHandle _player;
    engine::Event<> _onEndEvent;
    engine::Event<> _onStartEvent;
    // The callbacks handed to Play(onEnd) that have not run yet.
    std::vector<Callback> _pendingOnEnd;
    uint32_t _playSerial = 0;
};

}  // namespace freefall

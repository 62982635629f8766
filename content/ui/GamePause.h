#pragma once
// Pauses the game: the game clock stands still (the time scale is left alone, so a
// tutorial's ramp that was easing it keeps its value for the resume), the pause overlay
// shows, and touches on it stay with the interface. Escape pauses and resumes; losing the
// window's focus pauses, and the player resumes by choice.
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/KeyCode.h"

namespace engine {
class SceneObject;
}

namespace freefall {

class GamePause : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::SceneObject> _overlay;
    engine::KeyCode _key = engine::KeyCode::Escape;
    bool _pauseOnFocusLoss = true;

    void Pause();
    void Resume();
    void Toggle();
    // Resumes first, so nothing is left frozen, then asks the application to quit.
    void Quit();
    bool IsPaused() const { return _isPaused; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetOverlayShown(bool shown);

    bool _isPaused = false;
    engine::Application::ListenerToken _focusToken = 0;
};

}  // namespace freefall

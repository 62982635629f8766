#include "content/ui/GamePause.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "input/World.h"

namespace freefall {

void GamePause::OnEnable() {
    SetOverlayShown(_isPaused);
    const engine::Ref<GamePause> self(this);
    _focusToken = engine::Application::OnFocusChanged([self](bool focused) {
        GamePause* pause = self.Get();
        if (!focused && pause != nullptr && pause->_pauseOnFocusLoss) pause->Pause();
    });
}

void GamePause::OnDisable() {
    engine::Application::RemoveListener(_focusToken);
    _focusToken = 0;
    // Gone or switched off while paused: the clock must not stay frozen.
    if (_isPaused) Resume();
}

void GamePause::OnStart() {
    // The overlay and the buttons take their touches; the game's pointer must not also
    // read them as a tap on a screen or a drag of the player.
    if (InputUtils::World* pointer = InputUtils::World::Instance())
        pointer->_ignoreTouchesOverInterface = true;
}

void GamePause::OnUpdate() {
    if (engine::InputSystem::Of(GetWorld()).GetInput().GetKeyDown(_key)) Toggle();
}

void GamePause::Pause() {
    if (_isPaused) return;
    _isPaused = true;
    GetWorld().GetTime().SetGamePaused(true);
    SetOverlayShown(true);
    engine::Log::Info("[GamePause] Paused");
}

void GamePause::Resume() {
    if (!_isPaused) return;
    _isPaused = false;
    GetWorld().GetTime().SetGamePaused(false);
    SetOverlayShown(false);
    engine::Log::Info("[GamePause] Resumed");
}

void GamePause::Toggle() {
    if (_isPaused) {
        Resume();
    } else {
        Pause();
    }
}

void GamePause::Quit() {
    Resume();
    engine::Application::RequestQuit();
}

void GamePause::SetOverlayShown(bool shown) {
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(shown);
}

}  // namespace freefall

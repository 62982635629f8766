#pragma once
// The scene component that runs the shared touch manager once per frame while input
// is active. The newest handler replaces an older one (whose object is destroyed).
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "input/TouchManager.h"
#include "input/TouchManagerSettings.h"

namespace VelmoraTools::TouchInput {

class TouchInputHandler : public engine::Component {
public:
    enum class CursorMode : int32_t { NAV3D = 0, MENU = 1 };

    static inline bool USE_CURSOR_MODE = false;

    // The live handler, or null.
    static TouchInputHandler* INSTANCE();
    // The shared manager, built on first use from INSTANCE's settings (the defaults
    // of a new asset, with a warning, when no handler exists yet).
    static TouchManager& TOUCH_MANAGER();
    // Drops the shared manager so the next use builds a fresh one (new settings, no listeners).
    static void ResetTouchManager();
    // Whether the last SetCursorMode asked for a locked cursor.
    static bool IsCursorLocked() { return s_cursorLocked; }

    TouchManagerSettings Settings;
    bool autoEnabledOnStart = false;

    void SetActive(bool value);
    void SetActiveWithDelay(bool value, float delay);
    void Initialise() { SetActive(true); }
    // Nothing to reset: the manager keeps no control state between touches.
    void ResetControls() {}
    void SetCursorMode(CursorMode mode);

    bool IsInputActive() const { return _isInputActive; }
    bool PlayerControllerReady() const { return true; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Task ActivatingWithDelay(bool value, float delay);

    static inline engine::Ref<TouchInputHandler> s_instance;
    static inline std::unique_ptr<TouchManager> s_touchManager;
    static inline bool s_cursorLocked = false;

    engine::TaskHandle _delayedActivation;
    bool _isInputActive = false;
};

}  // namespace VelmoraTools::TouchInput

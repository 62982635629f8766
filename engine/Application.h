#pragma once
// Process-wide facts and signals: version, the persistent data folder, focus,
// pause and quit, target frame rate and whether this is a developer build.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    using ListenerToken = uint64_t;

    static const std::string& Version();
    static void SetVersion(std::string version);

    // The first that is set wins: SetDataDirOverride (--data-dir), FREEFALL_DATA_DIR,
    // $XDG_DATA_HOME/freefall, ~/.local/share/freefall. The folder is created when missing.
    static std::string PersistentDataPath();
    static void SetDataDirOverride(std::string path);  // empty clears it
    static const std::string& DataDirOverride();

    // Listeners are told only about changes; one token type for all three lists.
    static ListenerToken OnFocusChanged(std::function<void(bool focused)> listener);
    static ListenerToken OnPauseChanged(std::function<void(bool paused)> listener);
    static ListenerToken OnQuitting(std::function<void()> listener);
    static void RemoveListener(ListenerToken token);

    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static bool IsFocused();
    static bool IsPaused();
    // The first request calls the quitting listeners; the main loop polls IsQuitRequested.
    static void RequestQuit();
    static bool IsQuitRequested();

    // -1 lets the platform choose (vsync on desktop).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Developer builds log slow frames and offer the inspector; true unless switched off.
    static bool IsDeveloperBuild();
    static void SetDeveloperBuild(bool developerBuild);

    // Back to the start-up state (tests use it between cases).
    static void Reset();
};

}  // namespace engine

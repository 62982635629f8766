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
    // The folder PersistentDataPath would use, without creating it.
    static std::string ResolveDataPath();
    static void SetDataDirOverride(std::string path);  // empty clears it
    static const std::string& DataDirOverride();

    // The folder holding the game's shipped content (data/, transitions, ...). The first
    // usable one wins: SetContentDirOverride (--content-dir), FREEFALL_CONTENT_DIR, the
    // installed share/freefall/content beside the executable's bin/, the source tree.
    // A usable folder has a data/ folder inside.
    static std::string ContentRoot();
    // ContentRoot() joined with a relative path such as "data/BuildSetting.json".
    static std::string ContentPath(const std::string& relative);
    static void SetContentDirOverride(std::string path);  // empty clears it
    // True when `folder` looks like a content root.
    static bool IsContentRoot(const std::string& folder);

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

/*
 * Holds the process-wide state behind the static Application calls in one lazily created object.
 * Folder queries work out their answer again on each call from overrides, environment variables
 * and fallbacks, so a changed override takes effect at the next query. Notifications and quit
 * requests compare with the stored flag, update it and then call the listeners of that signal.
 * Reset puts the whole state back to its defaults.
 */
#include "engine/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/Log.h"

#ifndef FREEFALL_VERSION
#define FREEFALL_VERSION "0.0.0"
#endif
// Last resort for running from a build folder without an install.
#ifndef FREEFALL_SOURCE_DIR
#define FREEFALL_SOURCE_DIR "."
#endif

namespace engine {
namespace {

// One signal's listeners with their tokens, called in the order they were added.
template <class... Args>
struct CallbackList {
    std::vector<std::pair<Application::ListenerToken, std::function<void(Args...)>>> entries;

    void Invoke(Args... args) const {
        // Working on a copy means a listener removed during the round is still called in it, and
        // one added during the round first hears the next change.
        const auto snapshot = entries;  // listeners may change the list while being called
        for (const auto& entry : snapshot) {
            // Calling an empty std::function would throw, so such entries are passed over.
            if (entry.second) entry.second(args...);
        }
    }
    void Remove(Application::ListenerToken token) {
        std::erase_if(entries, [token](const auto& entry) { return entry.first == token; });
    }
};

struct ApplicationState {
    std::string version = FREEFALL_VERSION;
    std::string dataDirOverride;
    std::string contentDirOverride;
    std::string lastFailedDataPath;
    CallbackList<bool> focusListeners;
    CallbackList<bool> pauseListeners;
    CallbackList<> quitListeners;
    // Shared by the three lists, so a token names one listener across all of them. Counting starts
    // at 1, which leaves 0 unused.
    Application::ListenerToken nextToken = 1;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    int targetFrameRate = -1;
    bool developerBuild = true;
};

// Never destroyed, so code running during static destruction can still ask.
ApplicationState& State() {
    static ApplicationState* state = new ApplicationState();
    return *state;
}

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    // getpwuid returns storage that later calls may overwrite; the returned string is a copy of
    // the folder name.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::temp_directory_path().string();
}

// Picks the folder without touching the disk. An override or FREEFALL_DATA_DIR is used exactly as
// given, while the other choices get a `freefall` folder appended: XDG_DATA_HOME=/data gives
// /data/freefall.
std::string ChooseDataPath() {
    const ApplicationState& state = State();
    if (!state.dataDirOverride.empty()) return state.dataDirOverride;
    if (std::string path = EnvironmentValue("FREEFALL_DATA_DIR"); !path.empty()) return path;
    // XDG asks that relative values be ignored.
    if (std::string xdg = EnvironmentValue("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return (std::filesystem::path(xdg) / "freefall").string();
    }
    return (std::filesystem::path(HomeFolder()) / ".local" / "share" / "freefall").string();
}

std::string InstalledContentFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // Two steps up from the executable reach the install prefix: /opt/app/bin/game leads to
    // /opt/app/share/freefall/content.
    return (executable.parent_path().parent_path() / "share" / "freefall" / "content").string();
}

}  // namespace

const std::string& Application::Version() {
    return State().version;
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

std::string Application::PersistentDataPath() {
    ApplicationState& state = State();
    std::string path = ChooseDataPath();
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        // This call resets `error`, so the test below sees the result of the creation and not that
        // of the directory check.
        std::filesystem::create_directories(path, error);
        // A folder that cannot be made is logged once, not on every call.
        if (error && path != state.lastFailedDataPath) {
            Log::Error("Application: could not create the persistent data folder '{}': {}", path,
                       error.message());
            // Only the latest failed path is remembered, so a failure at a different path is
            // logged again.
            state.lastFailedDataPath = path;
        }
    }
    // The path is returned even when the folder could not be made, so having a path does not prove
    // that the folder exists.
    return path;
}

std::string Application::ResolveDataPath() {
    return ChooseDataPath();
}

void Application::SetDataDirOverride(std::string path) {
    State().dataDirOverride = std::move(path);
}
const std::string& Application::DataDirOverride() {
    return State().dataDirOverride;
}

bool Application::IsContentRoot(const std::string& folder) {
    std::error_code error;
    // Without the empty test, an empty name would check for `data` in the current working
    // directory.
    return !folder.empty() && std::filesystem::is_directory(std::filesystem::path(folder) / "data", error);
}

std::string Application::ContentRoot() {
    const ApplicationState& state = State();
    if (!state.contentDirOverride.empty()) return state.contentDirOverride;
    if (std::string path = EnvironmentValue("FREEFALL_CONTENT_DIR"); !path.empty()) return path;
    // An executable run from a build folder normally has no such installed folder beside it, so
    // the test fails and the source tree is used.
    if (std::string installed = InstalledContentFolder(); IsContentRoot(installed)) return installed;
    return (std::filesystem::path(FREEFALL_SOURCE_DIR) / "content").string();
}

std::string Application::ContentPath(const std::string& relative) {
    // An absolute argument would replace the root instead of being appended, as std::filesystem's
    // `/` operator does.
    return (std::filesystem::path(ContentRoot()) / relative).string();
}

void Application::SetContentDirOverride(std::string path) {
    State().contentDirOverride = std::move(path);
}

Application::ListenerToken Application::OnFocusChanged(std::function<void(bool)> listener) {
    ApplicationState& state = State();
    state.focusListeners.entries.emplace_back(state.nextToken, std::move(listener));
    // Returns the token just stored and moves the counter on for the next listener of any signal.
    return state.nextToken++;
}

Application::ListenerToken Application::OnPauseChanged(std::function<void(bool)> listener) {
    ApplicationState& state = State();
    state.pauseListeners.entries.emplace_back(state.nextToken, std::move(listener));
    return state.nextToken++;
}

Application::ListenerToken Application::OnQuitting(std::function<void()> listener) {
    ApplicationState& state = State();
    state.quitListeners.entries.emplace_back(state.nextToken, std::move(listener));
    return state.nextToken++;
}

// The token does not tell which list it came from, so all three are searched; an unknown token
// changes nothing.
void Application::RemoveListener(ListenerToken token) {
    ApplicationState& state = State();
    state.focusListeners.Remove(token);
    state.pauseListeners.Remove(token);
    state.quitListeners.Remove(token);
}

void Application::NotifyFocus(bool focused) {
    ApplicationState& state = State();
    if (state.focused == focused) return;
    // Stored before the listeners run, so one that asks IsFocused sees the new value, and one that
    // repeats the same notification returns at once.
    state.focused = focused;
    state.focusListeners.Invoke(focused);
}

void Application::NotifyPause(bool paused) {
    ApplicationState& state = State();
    if (state.paused == paused) return;
    state.paused = paused;
    state.pauseListeners.Invoke(paused);
}

bool Application::IsFocused() {
    return State().focused;
}
bool Application::IsPaused() {
    return State().paused;
}

void Application::RequestQuit() {
    ApplicationState& state = State();
    if (state.quitRequested) return;
    // Set first, so a listener that calls RequestQuit again does not start a second round. Only
    // Reset clears it.
    state.quitRequested = true;
    state.quitListeners.Invoke();
}

bool Application::IsQuitRequested() {
    return State().quitRequested;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates are all stored as -1, so 60 stays 60 and 0 becomes -1.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::IsDeveloperBuild() {
    return State().developerBuild;
}
void Application::SetDeveloperBuild(bool developerBuild) {
    State().developerBuild = developerBuild;
}

void Application::Reset() {
    // Assigns over the existing object, which drops the listeners and overrides too. Tokens start
    // again at 1, so those handed out earlier must not be used afterwards.
    State() = ApplicationState();
}

}  // namespace engine

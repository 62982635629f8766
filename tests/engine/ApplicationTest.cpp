/*
 * Checks the process-wide settings held by Application: version, data and content folders,
 * lifecycle notices, frame rate and the developer flag. The state is static and outlives a test,
 * so tests call Reset or set an override again around their work. The two folder tests walk a
 * table; for each row ScopedEnvironment puts the variables in place, then the override is set, and
 * only then is the path asked for. The lifecycle test feeds in notifications and compares what the
 * listeners recorded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "TestDataDir.h"
#include "engine/Application.h"

namespace {

using engine::Application;

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
public:
    // The old value is copied into a string at once, because a later setenv or unsetenv may
    // invalidate the pointer from getenv. An empty optional removes the variable, while an empty
    // string sets it to nothing; the tables below use both states.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_previous = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left empty, so the two
    // states stay distinct for whoever reads it next.
    ~ScopedEnvironment() {
        if (m_previous)
            ::setenv(m_name, m_previous->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the uses here pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_previous;
};

TEST(ApplicationTest, VersionComesFromTheBuildAndCanBeSet) {
    EXPECT_EQ(Application::Version(), FREEFALL_VERSION);
    Application::SetVersion("9.9.9");
    EXPECT_EQ(Application::Version(), "9.9.9");
    // Reset brings back the build's version, so the made-up one does not reach later tests.
    Application::Reset();
    EXPECT_EQ(Application::Version(), FREEFALL_VERSION);
}

TEST(ApplicationTest, PersistentDataPathFollowsItsRulesInOrder) {
    TestDataDir sandbox;
    const std::string root = sandbox.Path();
    struct Case {
        const char* name;
        std::string overridePath;
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    // The columns after the name are the override, FREEFALL_DATA_DIR, XDG_DATA_HOME, HOME and the
    // expected path. Lower-ranked sources stay set in the upper rows, so a row passes because of
    // rank and not because nothing else was there. The override and FREEFALL_DATA_DIR are used as
    // given, while the XDG and home folders get a freefall subfolder.
    const std::vector<Case> cases = {
        {"override wins", root + "/cli", root + "/env", root + "/xdg", root + "/home", root + "/cli"},
        {"environment next", "", root + "/env", root + "/xdg", root + "/home", root + "/env"},
        {"then XDG", "", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/freefall"},
        {"empty env is unset", "", std::string(), root + "/xdg", root + "/home", root + "/xdg/freefall"},
        {"relative XDG ignored", "", std::nullopt, "relative", root + "/home",
         root + "/home/.local/share/freefall"},
        {"then home", "", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/freefall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three guards end with the loop body, so each row starts from the environment the
        // process had before.
        ScopedEnvironment dataDir("FREEFALL_DATA_DIR", c.dataDir);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        Application::SetDataDirOverride(c.overridePath);
        const std::string path = Application::PersistentDataPath();
        EXPECT_EQ(path, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(path));  // created on first use
    }
    Application::SetDataDirOverride(root);
}

TEST(ApplicationTest, ContentRootFollowsItsRulesInOrder) {
    TestDataDir sandbox;
    const std::filesystem::path root = sandbox.Path();
    std::filesystem::create_directories(root / "cli" / "data");
    std::filesystem::create_directories(root / "env" / "data");
    const std::string sourceTree = (std::filesystem::path(FREEFALL_SOURCE_DIR) / "content").string();
    struct Case {
        const char* name;
        std::string overridePath;
        std::optional<std::string> environment;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"override wins", (root / "cli").string(), (root / "env").string(), (root / "cli").string()},
        {"environment next", "", (root / "env").string(), (root / "env").string()},
        {"empty environment is unset", "", std::string(), sourceTree},
        // The test program is not installed, so the source tree is the last resort.
        {"source tree last", "", std::nullopt, sourceTree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment environment("FREEFALL_CONTENT_DIR", c.environment);
        Application::SetContentDirOverride(c.overridePath);
        EXPECT_EQ(Application::ContentRoot(), c.expected);
    }
    Application::SetContentDirOverride("");
    // An empty override counts as none, so the path is resolved by the remaining rules. The guards
    // are gone by now, so this expects a test process started without FREEFALL_CONTENT_DIR naming
    // another folder.
    EXPECT_EQ(Application::ContentPath("data/BuildSetting.json"), sourceTree + "/data/BuildSetting.json");
    EXPECT_TRUE(Application::IsContentRoot(sourceTree));
    EXPECT_FALSE(Application::IsContentRoot((root / "missing").string()));
    EXPECT_FALSE(Application::IsContentRoot(""));
}

TEST(ApplicationTest, LifecycleListenersHearChangesOnly) {
    // The expectations need a known start, focused and not paused: the first NotifyFocus(true)
    // must count as no change.
    Application::Reset();
    std::vector<std::string> heard;
    // The listeners capture the local vector by reference, so none of them may be called after
    // this test returns.
    const auto focus =
        Application::OnFocusChanged([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    const auto pause =
        Application::OnPauseChanged([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    Application::OnQuitting([&] { heard.push_back("quit"); });

    Application::NotifyFocus(true);  // already focused: no change
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::RemoveListener(focus);
    // The focus listener is already removed, so this leaves no entry, yet the state still changes:
    // IsFocused is true below.
    Application::NotifyFocus(true);
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::RequestQuit();
    Application::RequestQuit();
    Application::RemoveListener(pause);

    // Of the eight notifications and requests, four leave an entry; the repeated focus, pause and
    // quit add nothing, and the last focus change has no listener left.
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::Reset();
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST(ApplicationTest, FrameRateAndDeveloperBuildSettings) {
    Application::Reset();
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Zero is not kept as a rate: it reads back as -1, the value an unset target has.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_TRUE(Application::IsDeveloperBuild());
    Application::SetDeveloperBuild(false);
    EXPECT_FALSE(Application::IsDeveloperBuild());
    Application::Reset();
}

}  // namespace

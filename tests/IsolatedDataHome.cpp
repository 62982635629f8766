// Keeps every test process out of the real user's data folder: a test that drops the
// data-folder override (Application::Reset does) falls back to a throw-away data home
// instead of $XDG_DATA_HOME or ~/.local/share of whoever runs the tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Application.h"

namespace {

class IsolatedDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        m_path = pattern;
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        ::unsetenv("FREEFALL_DATA_DIR");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    static const std::string& Path() { return m_path; }

private:
    static inline std::string m_path;
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new IsolatedDataHome);

TEST(IsolatedDataHomeTest, WithoutAnOverrideTheDataFolderIsTheThrowAwayHome) {
    ASSERT_FALSE(IsolatedDataHome::Path().empty());
    const std::string previous = engine::Application::DataDirOverride();
    engine::Application::SetDataDirOverride("");
    const std::filesystem::path resolved = engine::Application::ResolveDataPath();
    engine::Application::SetDataDirOverride(previous);
    EXPECT_EQ(resolved.parent_path(), std::filesystem::path(IsolatedDataHome::Path()));
}

}  // namespace

// Version tracking across starts, through the settings key "AppVersion".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDataDir.h"
#include "engine/Application.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "foundation/AppVersion.h"

using VelmoraTools::AppVersion;

// Each row plays one application start. Without a stored version the previous one reads as 0.0.0,
// and a lower running version counts as an update too, as in the step from 2.0.0 to 1.9.9.
TEST(AppVersionTest, ComparesTheStoredVersionWithTheRunningOne) {
    const struct {
        const char* stored;  // null: a fresh install
        const char* running;
        bool updated;
        const char* previous;
    } cases[] = {
        {nullptr, "1.0.0", true, "0.0.0"},
        {"1.0.0", "1.0.0", false, "1.0.0"},
        {"1.0.0", "1.1.0", true, "1.0.0"},
        {"2.0.0", "1.9.9", true, "2.0.0"},
    };
    const std::string runningBefore = engine::Application::Version();
    for (const auto& c : cases) {
        TestDataDir data;
        if (c.stored != nullptr) engine::SettingsStore::Shared().SetString("AppVersion", c.stored);
        // The stored and the running version must both be in place before the component is added,
        // because the checks follow with no world step in between.
        engine::Application::SetVersion(c.running);
        engine::World world;
        AppVersion& version = world.CreateObject("AppVersion").AddComponent<AppVersion>();
        std::vector<std::string> told;
        // The callback is registered after the component was added, and still has to hear of the
        // update exactly once.
        version.WhenUpdated([&](const std::string& previous, const std::string& current) {
            told.push_back(previous + ">" + current);
        });
        EXPECT_TRUE(AppVersion::IsInitialized());
        EXPECT_EQ(AppVersion::HasBeenUpdated(), c.updated) << c.running;
        EXPECT_EQ(AppVersion::PreviousVersion(), c.previous);
        EXPECT_EQ(AppVersion::CurrentVersion(), c.running);
        EXPECT_EQ(told.size(), c.updated ? 1u : 0u);
        if (c.updated) {
            // Without an update the list is empty, so the element may be read only inside this
            // branch.
            EXPECT_EQ(told[0], std::string(c.previous) + ">" + c.running);
        }
        // The running version replaces the stored one, so the next start with the same version is
        // no update.
        EXPECT_EQ(engine::SettingsStore::Shared().GetString("AppVersion"), c.running);
        EXPECT_EQ(AppVersion::Instance(), &version);
    }
    engine::Application::SetVersion(runningBefore);
}

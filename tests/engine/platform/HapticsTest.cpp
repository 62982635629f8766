/*
 * Checks that the static haptics calls reach whichever backend is installed in the services, in
 * call order and with repeats kept.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/platform/Services.h"

namespace {

using engine::HapticPattern;

TEST(HapticsTest, FacadePlaysEachPatternOnTheActiveBackend) {
    // The test keeps its own pointer so that it can read the recorded calls after handing the
    // backend over.
    auto recorder = std::make_shared<engine::RecordingHapticsBackend>();
    engine::Services::SetHaptics(recorder);
    engine::Haptics::LightImpact();
    engine::Haptics::MediumImpact();
    engine::Haptics::HeavyImpact();
    engine::Haptics::Failure();
    engine::Haptics::LightImpact();
    EXPECT_EQ(recorder->Calls(),
              (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                          HapticPattern::HeavyImpact, HapticPattern::Failure,
                                          HapticPattern::LightImpact}));
    EXPECT_EQ(recorder->Count(HapticPattern::LightImpact), 2u);
    // The services outlive a test, so the recorder must not stay installed for the next one.
    engine::Services::Reset();
}

TEST(HapticsTest, DesktopBackendWithoutControllersDoesNothing) {
    engine::Services::Reset();
    // SDL is not initialised in tests: no controller, no crash.
    engine::Haptics::HeavyImpact();
    engine::Haptics::Failure();
    // Getting this far is the whole check.
    SUCCEED();
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>

#include "AdsTestServices.h"
#include "ads/AnalyticsTime.h"
#include "engine/World.h"

namespace {

using VelmoraTools::DulmoManager::AnalyticsTime;
using namespace std::chrono_literals;

class AnalyticsTimeTest : public ::testing::Test {
protected:
    AnalyticsTimeTest() {
        AnalyticsTime::SetClock([this] { return now; });
        time = &world.CreateObject("AnalyticsTime").AddComponent<AnalyticsTime>();
    }
    // One frame after the wall clock moved by `elapsed`.
    void Frame(std::chrono::milliseconds elapsed) {
        now += elapsed;
        world.StepFixed();
    }

    AdsTestServices services;  // clears the clock afterwards
    std::chrono::system_clock::time_point now{std::chrono::hours(1000)};
    engine::World world;
    AnalyticsTime* time = nullptr;
};

TEST_F(AnalyticsTimeTest, AddsWallClockTimeCappedAtOneSecondPerFrame) {
    Frame(0ms);  // the first frame only reads the clock
    EXPECT_EQ(AnalyticsTime::Instance(), time);
    EXPECT_FLOAT_EQ(time->SessionPlaytime(), 0.0f);
    Frame(250ms);
    Frame(250ms);
    EXPECT_FLOAT_EQ(time->SessionPlaytime(), 0.5f);
    Frame(5000ms);  // a stall or the app in the background
    EXPECT_FLOAT_EQ(time->SessionPlaytime(), 1.5f);
    Frame(-10000ms);  // the clock set back
    EXPECT_FLOAT_EQ(time->SessionPlaytime(), 1.5f);
    Frame(100ms);
    EXPECT_FLOAT_EQ(AnalyticsTime::CurrentSessionPlaytime(), 1.6f);
}

}  // namespace

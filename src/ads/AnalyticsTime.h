#pragma once
// The session's playing time: wall-clock time added up frame by frame, at most one
// second per frame, so time spent in the background or in a long stall counts at
// most one second. Starts at its first frame and runs until the application ends.
#include <chrono>
#include <functional>
#include <optional>

#include "foundation/SingletonAutoInitialize.h"

namespace VelmoraTools::DulmoManager {

class AnalyticsTime : public Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr double MAX_SECONDS_PER_FRAME = 1.0;

    float SessionPlaytime() const { return sessionPlaytime; }
    // The playtime of the registered clock, 0 without one.
    static float CurrentSessionPlaytime();

    // The wall clock read each frame (tests put a manual one in; empty restores the system clock).
    static void SetClock(Clock clock);

protected:
    void OnUpdate() override;

private:
    static std::chrono::system_clock::time_point Now();

    std::optional<std::chrono::system_clock::time_point> previousDateTimeNow;
    std::chrono::system_clock::duration timeSpan{};
    float sessionPlaytime = 0.0f;

    static inline Clock s_clock;
};

}  // namespace VelmoraTools::DulmoManager

#include "ads/AnalyticsTime.h"

#include <algorithm>

namespace VelmoraTools::DulmoManager {

std::chrono::system_clock::time_point AnalyticsTime::Now() {
    return s_clock ? s_clock() : std::chrono::system_clock::now();
}

void AnalyticsTime::SetClock(Clock clock) {
    s_clock = std::move(clock);
}

float AnalyticsTime::CurrentSessionPlaytime() {
    const AnalyticsTime* time = Instance();
    return time != nullptr ? time->SessionPlaytime() : 0.0f;
}

void AnalyticsTime::OnUpdate() {
    const auto now = Now();
    if (previousDateTimeNow) {
        timeSpan = now - *previousDateTimeNow;
        const double seconds = std::chrono::duration<double>(timeSpan).count();
        // A wall clock set back by the user or the network must not take playtime away.
        sessionPlaytime += static_cast<float>(std::clamp(seconds, 0.0, MAX_SECONDS_PER_FRAME));
    }
    previousDateTimeNow = now;
}

}  // namespace VelmoraTools::DulmoManager

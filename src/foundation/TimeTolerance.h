#pragma once
// Comparing clock readings with time limits. Frame times summed in double drift by far
// less than CLOCK_TOLERANCE, which is itself far below any frame, so a limit that falls
// on a frame is reached on that frame and not one later. Times stored in float (authored
// durations, recorded tracks) are off by up to one unit in their last place as well.
#include <cmath>
#include <limits>

namespace VelmoraTools {

inline constexpr double CLOCK_TOLERANCE = 1e-7;

// The tolerance for comparing a double clock reading with a time kept in float.
inline double FloatTimeTolerance(float stored) {
    const float magnitude = std::fabs(stored);
    return CLOCK_TOLERANCE +
           static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude);
}

// elapsed <= limit, allowing for rounding: still true when the limit falls on this reading.
inline bool WithinTime(double elapsed, float limit) {
    return elapsed <= static_cast<double>(limit) + FloatTimeTolerance(limit);
}

// elapsed >= due, allowing for rounding: already true when `due` falls on this reading.
inline bool TimeReached(double elapsed, float due) {
    return elapsed + FloatTimeTolerance(due) >= static_cast<double>(due);
}

}  // namespace VelmoraTools

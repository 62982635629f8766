#include "engine/camera/Damping.h"

#include <cmath>

namespace engine {

float DampingFraction(float dampingSeconds, double deltaSeconds) {
    if (!(dampingSeconds > 0.0f)) return 1.0f;
    if (!(deltaSeconds > 0.0)) return 0.0f;
    // ln(100): what is left after one damping time is 1%.
    constexpr double LN_100 = 4.605170185988091;
    return static_cast<float>(1.0 - std::exp(-LN_100 * deltaSeconds / static_cast<double>(dampingSeconds)));
}

}  // namespace engine

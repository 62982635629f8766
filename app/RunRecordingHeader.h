#pragma once
// What a replay needs to start the same levels run as the one recorded.
#include <cstdint>

namespace freefall {

struct RunRecordingHeader {
    static constexpr int32_t VERSION = 1;

    uint32_t seed = 0;
    int32_t level = 1;  // the first level, 1-based
    int32_t levels = 1;
    int32_t attempts = 3;
    float skill = 1.0f;  // the bot's
    double attemptCapSeconds = 600.0;
};

}  // namespace freefall

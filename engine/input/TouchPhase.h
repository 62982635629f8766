#pragma once
#include <cstdint>

namespace engine {

// Where a finger is in its life during the current frame.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

const char* ToString(TouchPhase phase);

}  // namespace engine

#pragma once
// What a looping tween does at the end of each loop.
#include <cstdint>

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play the next loop backwards
    Incremental,  // carry on from the end value: each loop adds the change again
};

}  // namespace engine

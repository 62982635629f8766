#pragma once
// A saved recording: the input points in recording order and the time of the last one.
#include <vector>

#include "engine/Json.h"
#include "input/InputPoint.h"

namespace InputUtils {

struct Track {
    std::vector<InputPoint> InputPoints;
    float Duration = 0.0f;
};

ENGINE_JSON_RECORD(Track, InputPoints, Duration)

}  // namespace InputUtils

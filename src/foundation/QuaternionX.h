#pragma once
// Rotation comparisons and random rotations.
#include "engine/Math.h"

namespace VelmoraTools {

class QuaternionX {
public:
    // True when the angle between the two rotations is at most |tolerance| degrees.
    static bool IsEqualTo(const engine::Quaternion& q, const engine::Quaternion& other, float tolerance);
    // See RandomX::RandomQuaternion.
    static engine::Quaternion RandomQuaternion();
};

}  // namespace VelmoraTools

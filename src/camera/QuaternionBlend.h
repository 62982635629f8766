#pragma once
// Blends two rotations component-wise and normalises the result. The target is first
// put on the same side of the quaternion sphere as the start (q and -q are the same
// rotation), so the turn takes the short way and never passes through zero.
// `t` is not clamped: authored curves may overshoot.
#include "engine/Math.h"

namespace freefall {

engine::Quaternion BlendShortPath(const engine::Quaternion& from, const engine::Quaternion& to, float t);

}  // namespace freefall

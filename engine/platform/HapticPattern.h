/*
 * Defines the vibration patterns with fixed numbers and their text form.
 */
#pragma once
#include <cstdint>

namespace engine {

enum class HapticPattern : int32_t { LightImpact = 0, MediumImpact = 1, HeavyImpact = 2, Failure = 3 };

const char* ToString(HapticPattern pattern);

}  // namespace engine

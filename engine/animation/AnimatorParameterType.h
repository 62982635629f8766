/*
 * Lists the parameter kinds an animator tells apart, with fixed numeric values.
 */
#pragma once
#include <cstdint>

namespace engine {

enum class AnimatorParameterType : int32_t { Float = 0, Integer = 1, Bool = 2, Trigger = 3 };

const char* ToString(AnimatorParameterType type);

}  // namespace engine

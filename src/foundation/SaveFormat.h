/*
 * Fixes the number behind each save encoding, so reordering cannot change it.
 */
#pragma once
#include <cstdint>

namespace VelmoraTools {

enum class SaveFormat : int32_t { Json = 0, Binary = 1 };

}  // namespace VelmoraTools

#pragma once
#include <cstdint>

namespace VelmoraTools::DulmoManager {

// Which way a waiting icon turns: Right is clockwise seen from the player.
enum class RotationDirections : int32_t { Right = 0, Left = 1 };

}  // namespace VelmoraTools::DulmoManager

#pragma once
// What a hit zone recognises as an obstacle plane and the hit such a contact deals.
// The obstacle plane itself uses the same values, so both sides agree.
#include <string_view>

namespace freefall {

inline constexpr std::string_view OBSTACLE_TAG = "Plane";
inline constexpr float OBSTACLE_IMPULSE = 100.0f;
// Far above any character's health: touching a plane is always fatal.
inline constexpr float OBSTACLE_DAMAGE = 1000.0f;

}  // namespace freefall

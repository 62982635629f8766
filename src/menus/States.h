#pragma once
#include <cstdint>

namespace VelmoraTools::Menus {

// Hide and Show are the states while the out- or in-transition plays.
enum class States : int32_t { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };

const char* ToString(States state);

}  // namespace VelmoraTools::Menus

#pragma once
// Identifiers of the authored sounds, one enumeration per channel. A value's name is
// the identifier of its data asset (the asset's name with spaces as underscores).
#include <cstdint>
#include <string_view>

namespace VelmoraTools {

enum class SFX : int32_t { Laser = 0, PowerUp = 1 };
enum class Music : int32_t { Music_1 = 0, Music_2 = 1 };

// The value's name; empty for a value outside the enumeration.
std::string_view AudioIdName(SFX id);
std::string_view AudioIdName(Music id);

}  // namespace VelmoraTools

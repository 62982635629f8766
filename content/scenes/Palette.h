#pragma once
// The game's one palette, read from content/data/Palette.json: every template, the
// sky and the interface take their colours from it by name, so the look stays
// coherent and can be retuned in one file. Colours are "#rrggbb" or "#rrggbbaa".
#include <string_view>

#include "engine/Math.h"

namespace freefall {

class Palette {
public:
    // The named colour; an unknown name is logged once and gives magenta, so it shows.
    static engine::Color Get(std::string_view name);
    // Reads the file again (the level hot reload and tests call it).
    static void Reload();
};

}  // namespace freefall

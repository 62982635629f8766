#pragma once
// The black cover over the view while a level scene loads; the level run hides it early
// in its start sequence. Nothing of its own beyond the menu.
#include "menus/Menu.h"

namespace freefall {

class BlackScreen : public VelmoraTools::Menus::Menu {};

}  // namespace freefall

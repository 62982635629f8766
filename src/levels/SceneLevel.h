#pragma once
// The level component of a level loaded as a scene (the game's level run derives from it).
#include "levels/Level.h"

namespace VelmoraTools {

class SceneLevel : public Level {};

}  // namespace VelmoraTools

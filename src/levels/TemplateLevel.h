#pragma once
// The level component at the root of a level template, copied under the level manager.
#include "levels/Level.h"

namespace VelmoraTools {

class TemplateLevel : public Level {};

}  // namespace VelmoraTools

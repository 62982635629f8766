#pragma once
// Look-ups the game screens share: the world pointer whose next touch ends a screen,
// and the level run it reports to. Each is cached in the screen's own reference and
// looked up again only when the cached one is gone; a missing one is logged under the
// screen's name and reads as null.
#include "engine/Ref.h"

namespace InputUtils {
class World;
}

namespace freefall {

class LevelInfo;

InputUtils::World* FindWorldPointer(engine::Ref<InputUtils::World>& cached, const char* screen);
LevelInfo* FindLevelInfo(engine::Ref<LevelInfo>& cached, const char* screen);

}  // namespace freefall

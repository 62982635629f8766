/*
 * Returns a live world pointer or level run, taking the caller's cached reference if it is still
 * alive and the current instance otherwise.
 */
#include "menus/screens/ScreenLookups.h"

#include "engine/Log.h"
#include "foundation/Liveness.h"
#include "game/LevelInfo.h"
#include "input/World.h"

namespace freefall {

InputUtils::World* FindWorldPointer(engine::Ref<InputUtils::World>& cached, const char* screen) {
    if (!VelmoraTools::IsAlive(cached.Get())) {
        cached = InputUtils::World::Instance();
        if (!VelmoraTools::IsAlive(cached.Get())) {
            engine::Log::Error("[{0}] No world pointer: the screen cannot wait for a touch", screen);
            return nullptr;
        }
    }
    return cached.Get();
}

LevelInfo* FindLevelInfo(engine::Ref<LevelInfo>& cached, const char* screen) {
    if (!VelmoraTools::IsAlive(cached.Get())) {
        // The instance is stored before it is tested. After a failure the cached reference is
        // still not alive, so the next call looks again and logs again.
        cached = LevelInfo::Instance();
        if (!VelmoraTools::IsAlive(cached.Get())) {
            engine::Log::Error("[{0}] No level run in the scene", screen);
            return nullptr;
        }
    }
    return cached.Get();
}

}  // namespace freefall

#pragma once
// The one-time aiming tutorial: it freezes game time while it shows and releases it
// on the next touch after it has fully appeared.
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace InputUtils {
class World;
}

namespace freefall {

class LevelInfo;

class AimTutorial : public VelmoraTools::Menus::Menu {
public:
    // Hide, then ramp game time back to 1.
    void End();

protected:
    // Ramps game time down to 0.
    void OnShowStart() override;
    // Registers End for the next touch, once the screen has fully appeared.
    void OnShowEnd() override;

private:
    InputUtils::World* WorldPointer();
    LevelInfo* GetLevelInfo();

    engine::Ref<InputUtils::World> m_world;
    engine::Ref<LevelInfo> m_levelInfo;
};

}  // namespace freefall

#pragma once
// The screen shown some seconds after the player died: the next touch after it has
// fully appeared plays the same level again.
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace InputUtils {
class World;
}

namespace freefall {

class DefeatScreen : public VelmoraTools::Menus::Menu {
public:
    // Light haptic pulse, hide, then the level run's RestartLevel.
    void End();

protected:
    // Registers End for the next touch, once the screen has fully appeared.
    void OnShowEnd() override;

private:
    InputUtils::World* WorldPointer();

    engine::Ref<InputUtils::World> m_world;
};

}  // namespace freefall

#pragma once
// The screen shown some seconds after the level is won: the next touch after it has
// fully appeared goes on to the next level.
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace InputUtils {
class World;
}

namespace freefall {

class VictoryScreen : public VelmoraTools::Menus::Menu {
public:
    // Light haptic pulse, hide, then the level run's NextLevel.
    void End();

protected:
    // Registers End for the next touch, once the screen has fully appeared.
    void OnShowEnd() override;

private:
    InputUtils::World* WorldPointer();

    engine::Ref<InputUtils::World> m_world;
};

}  // namespace freefall

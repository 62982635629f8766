#pragma once
// The screen shown once the level is ready: the player's first touch after it has
// fully appeared starts the level.
#include "engine/Ref.h"
#include "menus/Menu.h"

namespace InputUtils {
class World;
}

namespace freefall {

class StartScreen : public VelmoraTools::Menus::Menu {
public:
    // Light haptic pulse, hide, then the level run's Begin.
    void End();

protected:
    // Registers End for the next touch, once the screen has fully appeared.
    void OnShowEnd() override;

private:
    InputUtils::World* WorldPointer();

    engine::Ref<InputUtils::World> m_world;
};

}  // namespace freefall

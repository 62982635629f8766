#pragma once
// The one-time aiming tutorial (see TutorialScreen).
#include "menus/screens/TutorialScreen.h"

namespace freefall {

class AimTutorial : public TutorialScreen {
public:
    AimTutorial() : TutorialScreen("AimTutorial") {}
};

}  // namespace freefall

#pragma once
// The one-time steering tutorial (see TutorialScreen).
#include "menus/screens/TutorialScreen.h"

namespace freefall {

class MoveTutorial : public TutorialScreen {
public:
    MoveTutorial() : TutorialScreen("MoveTutorial") {}
};

}  // namespace freefall

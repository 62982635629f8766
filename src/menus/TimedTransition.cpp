/*
 * Passes a variant's tracks to a playback task, or sets one end pose directly after stopping the
 * running transition, which would otherwise overwrite that pose.
 */
#include "menus/TimedTransition.h"

#include "menus/Menu.h"
#include "menus/TimedPlayback.h"

namespace VelmoraTools::Menus {

void TimedTransition::Play(Menu& menu, Callback callback) const {
    Run(menu, TimedPlayback::Playing(&menu, Tracks(), callback), callback);
}

void TimedTransition::SetToFrom(Menu& menu) const {
    StopRunning(menu);
    Tracks().InUnitsOf(menu).SetStart(menu);
}

void TimedTransition::SetToTo(Menu& menu) const {
    StopRunning(menu);
    Tracks().InUnitsOf(menu).SetEnd(menu);
}

}  // namespace VelmoraTools::Menus

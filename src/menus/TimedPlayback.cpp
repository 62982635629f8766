/*
 * Plays tracks as a coroutine that owns its arguments by value, so they outlive the call that
 * started it.
 */
#include "menus/TimedPlayback.h"

#include "engine/World.h"
#include "foundation/TimeTolerance.h"
#include "menus/Menu.h"

namespace VelmoraTools::Menus {

engine::Task TimedPlayback::Playing(engine::Ref<Menu> menu, BodyTracks tracks,
                                    Transition::Callback callback) {
    if (!menu) co_return;
    const engine::Time& time = menu->GetWorld().GetTime();
    const double start = time.RealTime();
    // Offsets become units once, from the body's size as the animation starts.
    const BodyTracks inUnits = tracks.InUnitsOf(*menu);
    inUnits.SetStart(*menu);
    // The tolerance ends the loop when the clock is only a rounding error short of the end,
    // sparing an extra frame.
    while (time.RealTime() + CLOCK_TOLERANCE < start + inUnits.duration) {
        inUnits.Apply(*menu, time.RealTime() - start);
        co_await engine::NextFrame();
        // The menu may have been destroyed during the wait.
        if (!menu) co_return;
    }
    inUnits.SetEnd(*menu);
    if (callback) callback();
}

}  // namespace VelmoraTools::Menus

#pragma once
// The run-time side of a timed transition, made afresh for every Play so the asset
// itself stays unchanged: on the unscaled clock, the starting pose at once, a pose
// every frame until the duration has passed, then the ending pose and the callback.
#include "engine/Ref.h"
#include "engine/Task.h"
#include "menus/BodyTracks.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Menu;

class TimedPlayback {
public:
    // `tracks` as authored: positions are turned into units as the animation starts.
    // Ends quietly, without the callback, once the menu is gone.
    static engine::Task Playing(engine::Ref<Menu> menu, BodyTracks tracks, Transition::Callback callback);
};

}  // namespace VelmoraTools::Menus

#pragma once
// The run-time side of a timed transition (fade, move, scale and their two-track
// forms), made afresh for every Play so the asset itself stays unchanged. Playing()
// drives it on the unscaled clock: starting pose at once, a pose every frame until the
// duration has passed, then the ending pose and the callback.
#include <memory>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Menu;

class TimedPlayback {
public:
    virtual ~TimedPlayback() = default;

    virtual double Duration() const = 0;
    virtual void Begin(Menu& menu) = 0;
    // Pose `elapsed` real seconds after the start, with 0 <= elapsed < Duration().
    virtual void Apply(Menu& menu, double elapsed) = 0;
    virtual void End(Menu& menu) = 0;

    // Ends quietly, without the callback, once the menu is gone.
    static engine::Task Playing(engine::Ref<Menu> menu, std::shared_ptr<TimedPlayback> playback,
                                Transition::Callback callback);
};

}  // namespace VelmoraTools::Menus

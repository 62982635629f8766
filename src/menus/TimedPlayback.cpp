#include "menus/TimedPlayback.h"

#include "engine/World.h"
#include "foundation/TimeTolerance.h"
#include "menus/Menu.h"

namespace VelmoraTools::Menus {

engine::Task TimedPlayback::Playing(engine::Ref<Menu> menu, std::shared_ptr<TimedPlayback> playback,
                                    Transition::Callback callback) {
    if (!menu) co_return;
    const engine::Time& time = menu->GetWorld().GetTime();
    const double start = time.RealTime();
    playback->Begin(*menu);
    while (time.RealTime() + CLOCK_TOLERANCE < start + playback->Duration()) {
        playback->Apply(*menu, time.RealTime() - start);
        co_await engine::NextFrame();
        if (!menu) co_return;
    }
    playback->End(*menu);
    if (callback) callback();
}

}  // namespace VelmoraTools::Menus

#pragma once
// Waits a number of seconds of scaled game time and changes nothing: it stands still
// while the game's time scale is 0.
#include "engine/Ref.h"
#include "engine/Task.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class Wait : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const override;
    void SetToFrom(Menu& menu) const override { StopRunning(menu); }
    void SetToTo(Menu& menu) const override { StopRunning(menu); }

    const char* TypeName() const override { return "Wait"; }
    void WriteJson(engine::OrderedJson& json) const override;
    void ReadJson(const engine::OrderedJson& json) override;

    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }

    // Game-time wait, then the callback (at once for no duration); ends quietly once the
    // menu is gone.
    static engine::Task Waiting(engine::Ref<Menu> menu, double seconds, Callback callback);

private:
    float duration = 0.25f;
};

}  // namespace VelmoraTools::Menus

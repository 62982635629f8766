/*
 * Implements a transition that only lets time pass: Play puts the delay and the callback into a
 * coroutine, and passes the callback to Run as well for when no manager can play it.
 */
#include "menus/Wait.h"

#include "menus/Menu.h"
#include "menus/TransitionJson.h"

namespace VelmoraTools::Menus {

engine::Task Wait::Waiting(engine::Ref<Menu> menu, double seconds, Callback callback) {
    if (seconds > 0.0) co_await engine::Wait(seconds);
    // The menu can be destroyed during the wait, so it is tested after resuming.
    if (!menu) co_return;
    if (callback) callback();
}

void Wait::Play(Menu& menu, Callback callback) const {
    Run(menu, Waiting(&menu, duration, callback), callback);
}

void Wait::WriteJson(engine::OrderedJson& json) const {
    json["duration"] = duration;
}

void Wait::ReadJson(const engine::OrderedJson& json) {
    TransitionJson::Read(json, "duration", duration);
}

}  // namespace VelmoraTools::Menus

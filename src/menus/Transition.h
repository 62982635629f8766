#pragma once
// An authored, shareable animation of a menu's body for showing or hiding it. An asset
// holds no run-time state: Play starts a task on the menu manager, so one asset can
// serve many menus at once and a newer transition of a menu stops the older one.
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Task.h"

namespace VelmoraTools::Menus {

class Body;
class Menu;
class MenuManager;

class Transition {
public:
    using Callback = std::function<void()>;

    virtual ~Transition() = default;

    // Animates `menu` and calls `callback` once the animation ends; a stopped animation
    // never calls it.
    virtual void Play(Menu& menu, Callback callback = {}) const = 0;
    // Stop the menu's running transition and put its body into the starting / ending pose.
    virtual void SetToFrom(Menu& menu) const = 0;
    virtual void SetToTo(Menu& menu) const = 0;

    // The "type" of the JSON asset, and the variant's own members.
    virtual const char* TypeName() const = 0;
    virtual void WriteJson(engine::OrderedJson& json) const = 0;
    // Throws engine::JsonMemberError on a bad member; missing members keep their values.
    virtual void ReadJson(const engine::OrderedJson& json) = 0;

protected:
    // Starts `task` through the menu's manager. Without an active manager the error is logged, the
    // body is set to the ending pose and the callback runs at once, so the menu still
    // reaches its state.
    void Run(Menu& menu, engine::Task task, const Callback& callback) const;
    // Stops the menu's running transition, if it has a manager.
    static void StopRunning(Menu& menu);
    static Body* BodyOf(Menu& menu);
};

}  // namespace VelmoraTools::Menus

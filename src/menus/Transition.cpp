/*
 * Hands a transition's task to the menu's manager or, when no running manager is there, finishes
 * the transition on the spot, so the callback can run before Run returns.
 */
#include "menus/Transition.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "menus/Body.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"

namespace VelmoraTools::Menus {

void Transition::Run(Menu& menu, engine::Task task, const Callback& callback) const {
    MenuManager* manager = menu.Manager();
    // Tasks only run on an active manager; a task refused there would never complete.
    if (manager != nullptr && manager->Owner().IsRunning()) {
        manager->PlayTransition(menu, std::move(task));
        return;
    }
    engine::Log::Error("[Transition] {0}: no active menu manager to play it on '{1}'; set to its end at once",
                       TypeName(), menu.ID());
    // The pose is set before the callback, which therefore finds the body already at its end.
    SetToTo(menu);
    if (callback) callback();
}

void Transition::StopRunning(Menu& menu) {
    if (MenuManager* manager = menu.Manager()) manager->StopTransition(menu);
}

Body* Transition::BodyOf(Menu& menu) {
    return menu.Body();
}

}  // namespace VelmoraTools::Menus

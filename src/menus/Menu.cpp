/*
 * Moves a menu between its states, either at once or through a transition whose completion
 * finishes the change. Show and Hide pick the transition passed in, then the menu's own, then the
 * manager's, and fall back to the immediate form if there is none. Each change first stops the
 * running transition, then sets the new state. A blocking transition remembers the manager it
 * blocked, so the request can be closed exactly once on completion, interruption or destruction.
 */
#include "menus/Menu.h"

#include <utility>

#include "engine/SceneObject.h"
#include "foundation/Liveness.h"
#include "menus/MenuManager.h"
#include "menus/MenuVisibility.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

std::string Menu::ID() const {
    return Owner().Name();
}

MenuManager* Menu::Manager() const {
    if (MenuManager* registered = _manager.Get(); IsAlive(registered)) return registered;
    return MenuManager::Instance();
}

bool Menu::InInvisibleList() {
    // Looks again whenever the reference is empty, so a component added or replaced later is still
    // found.
    if (!_menuVisibilityLookedUp || !_menuVisibility) {
        _menuVisibility = GetComponent<MenuVisibility>();
        _menuVisibilityLookedUp = true;
    }
    const MenuVisibility* visibility = _menuVisibility.Get();
    return visibility != nullptr && visibility->InInvisibleList();
}

void Menu::SetInvisibleMode(bool invisible) {
    invisibleMode = invisible;
    if (engine::WidgetGroup* group = overrideAlphaGroup.Get()) group->SetAlpha(invisible ? 0.0f : 1.0f);
}

// Showing here runs the usual hooks and events, while starting hidden raises none.
void Menu::Initialize() {
    if (showAtInit) {
        ShowImmediately();
        return;
    }
    state = States::Hidden;
    SetObjectActive(false);
}

void Menu::Show(Callback callback, bool closeShownMenus, TransitionRef transition, bool autoBlock) {
    MenuManager* manager = Manager();
    if (closeShownMenus && manager != nullptr) manager->HideAllMenus();
    // Read after the other menus are told to hide, so any change that made to this menu counts. A
    // show already under way drops the new callback; a finished one calls it at once, without
    // hooks.
    if (state == States::Show) return;
    if (state == States::Shown) {
        if (callback) callback();
        return;
    }
    if (!transition) transition = transitionIn;
    if (!transition && manager != nullptr) transition = manager->TransitionIn();
    if (!transition) {
        ShowImmediately(std::move(callback), false);
        return;
    }

    // An out-transition still playing is cut short, and its block request with it.
    StopRunningTransition();
    state = States::Show;
    OnShowStart();
    OnShowStartEvent.Invoke();
    SetObjectActive(true);
    // Must follow StopRunningTransition, which would otherwise release this new request together
    // with the old one.
    if (autoBlock && manager != nullptr) OpenTransitionBlock(*manager);

    // The completion may come after the menu is gone, so it holds a Ref and checks it instead of
    // using a raw pointer.
    engine::Ref<Menu> self(this);
    transition->Play(*this, [self, callback = std::move(callback), autoBlock] {
        Menu* menu = self.Get();
        if (menu == nullptr) return;
        // Set before the callback, so a Hide called from there finds the menu Shown and is not
        // ignored.
        menu->state = States::Shown;
        if (autoBlock) menu->ReleaseTransitionBlock();
        if (callback) callback();
        menu->OnShowEnd();
        menu->OnShowEndEvent.Invoke();
    });
}

// Has no check of the current state: calling it on a shown menu raises the hooks and events again.
void Menu::ShowImmediately(Callback callback, bool closeShownMenus) {
    if (closeShownMenus) {
        if (MenuManager* manager = Manager()) manager->HideAllMenusImmediately();
    }
    StopRunningTransition();
    state = States::Shown;
    // The object is active before OnShowStart here, whereas Show runs that hook first and
    // activates afterwards.
    SetObjectActive(true);
    OnShowStart();
    OnShowStartEvent.Invoke();
    if (callback) callback();
    OnShowEnd();
    OnShowEndEvent.Invoke();
}

void Menu::Hide(Callback callback, TransitionRef transition, bool autoBlock) {
    if (state == States::Hide) return;
    if (state == States::Hidden) {
        if (callback) callback();
        return;
    }
    MenuManager* manager = Manager();
    if (!transition) transition = transitionOut;
    if (!transition && manager != nullptr) transition = manager->TransitionOut();
    if (!transition) {
        HideImmediately(std::move(callback));
        return;
    }

    StopRunningTransition();
    state = States::Hide;
    OnHideStart();
    OnHideStartEvent.Invoke();
    if (autoBlock && manager != nullptr) OpenTransitionBlock(*manager);

    engine::Ref<Menu> self(this);
    // Capturing the transition keeps it alive until completion, which still needs it to reset the
    // pose.
    transition->Play(*this, [self, transition, callback = std::move(callback), autoBlock] {
        Menu* menu = self.Get();
        if (menu == nullptr) return;
        menu->state = States::Hidden;
        // Deactivated before the pose is reset, so the jump back to the start is not seen.
        menu->SetObjectActive(false);
        // Back to the starting pose, ready for the next appearance.
        transition->SetToFrom(*menu);
        if (autoBlock) menu->ReleaseTransitionBlock();
        menu->OnHideEnd();
        menu->OnHideEndEvent.Invoke();
        if (callback) callback();
    });
}

void Menu::HideImmediately(Callback callback) {
    StopRunningTransition();
    state = States::Hidden;
    // Both hide hooks run on an inactive object here; in Hide, OnHideStart runs before it is
    // deactivated.
    SetObjectActive(false);
    OnHideStart();
    OnHideStartEvent.Invoke();
    OnHideEnd();
    OnHideEndEvent.Invoke();
    if (callback) callback();
}

void Menu::OnDestroy() {
    // A menu that goes away mid-transition must not keep the blocker up.
    if (MenuManager* manager = _manager.Get()) {
        manager->StopTransition(*this);
    }
    ReleaseTransitionBlock();
}

void Menu::StopRunningTransition() {
    if (MenuManager* manager = Manager()) manager->StopTransition(*this);
}

void Menu::OpenTransitionBlock(MenuManager& manager) {
    manager.Block();
    // Kept so that the same manager gets the matching Unblock, even if Manager() later resolves to
    // another one.
    _transitionBlockOwner = &manager;
}

void Menu::ReleaseTransitionBlock() {
    // Emptied before Unblock is called, so a repeated or nested release finds no owner and does
    // nothing.
    engine::Ref<MenuManager> owner = std::exchange(_transitionBlockOwner, engine::Ref<MenuManager>());
    if (MenuManager* manager = owner.Get()) manager->Unblock(false);
}

void Menu::SetObjectActive(bool active) {
    if (Owner().ActiveSelf() != active) Owner().SetActive(active);
}

}  // namespace VelmoraTools::Menus

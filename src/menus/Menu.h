#pragma once
// Base of every screen: a panel with five states, shown and hidden at once or through
// an in- or out-transition that the menu manager runs. Screens override the four hooks;
// the authored events of the same names are raised beside them.
//
// Callback order differs on purpose: showing calls the caller's callback before
// OnShowEnd, hiding calls it after OnHideEnd.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/WidgetGroup.h"
#include "menus/Body.h"
#include "menus/States.h"

namespace VelmoraTools::Menus {

class MenuManager;
class MenuVisibility;
class Transition;

class Menu : public engine::Component {
public:
    using Callback = std::function<void()>;
    using TransitionRef = std::shared_ptr<const Transition>;

    void Show(Callback callback = {}, bool closeShownMenus = false, TransitionRef transition = {},
              bool autoBlock = true);
    void ShowImmediately(Callback callback = {}, bool closeShownMenus = false);
    void Hide(Callback callback = {}, TransitionRef transition = {}, bool autoBlock = true);
    void HideImmediately(Callback callback = {});

    // Called once when the manager registers the menu.
    virtual void Initialize();

    // The name of the menu's scene object.
    std::string ID() const;
    States State() const { return state; }
    bool IsDisplayed() const {
        return state == States::Hide || state == States::Shown || state == States::Show;
    }
    bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
    bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
    bool InInvisibleList();

    Menus::Body* Body() const { return body.Get(); }
    void SetBody(Menus::Body* panel) { body = panel; }
    const TransitionRef& TransitionIn() const { return transitionIn; }
    void SetTransitionIn(TransitionRef transition) { transitionIn = std::move(transition); }
    const TransitionRef& TransitionOut() const { return transitionOut; }
    void SetTransitionOut(TransitionRef transition) { transitionOut = std::move(transition); }
    bool ShowAtInit() const { return showAtInit; }
    void SetShowAtInit(bool show) { showAtInit = show; }
    engine::WidgetGroup* OverrideAlphaGroup() const { return overrideAlphaGroup.Get(); }
    void SetOverrideAlphaGroup(engine::WidgetGroup* group) { overrideAlphaGroup = group; }

    bool InvisibleMode() const { return invisibleMode; }
    // With an override alpha group, an invisible menu has alpha 0, a visible one 1.
    void SetInvisibleMode(bool invisible);

    // The manager that registered this menu, else the registered manager.
    MenuManager* Manager() const;

    engine::Event<> OnShowStartEvent;
    engine::Event<> OnShowEndEvent;
    engine::Event<> OnHideStartEvent;
    engine::Event<> OnHideEndEvent;

protected:
    virtual void OnShowStart() {}
    virtual void OnShowEnd() {}
    virtual void OnHideStart() {}
    virtual void OnHideEnd() {}

    void OnDestroy() override;

private:
    friend class MenuManager;

    // Closes the block request opened by this menu's current transition, if still open.
    // The manager calls it whenever it stops that transition, so a transition cut short
    // by a newer Show or Hide never leaves the blocker up.
    void ReleaseTransitionBlock();
    void OpenTransitionBlock(MenuManager& manager);
    // Stops a transition still running, so its completion cannot undo an immediate change.
    void StopRunningTransition();
    void SetObjectActive(bool active);

    States state = States::NotInit;
    TransitionRef transitionIn;
    TransitionRef transitionOut;
    bool showAtInit = false;
    engine::Ref<Menus::Body> body;
    engine::Ref<engine::WidgetGroup> overrideAlphaGroup;
    bool invisibleMode = false;
    engine::Ref<MenuVisibility> _menuVisibility;
    bool _menuVisibilityLookedUp = false;
    engine::Ref<MenuManager> _manager;
    // The manager holding the block request of the current transition, if still open.
    engine::Ref<MenuManager> _transitionBlockOwner;
};

}  // namespace VelmoraTools::Menus

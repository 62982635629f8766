#pragma once
// Owner of one UI root's menus: registers every menu below it at creation, hands them
// out by name, class or through the MenuList, hides them together, keeps an input
// blocker above every canvas while transitions play, and runs each menu's transition
// as a task on itself, one at a time per menu.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"
#include "foundation/Singleton.h"
#include "menus/Menu.h"
#include "menus/MenuList.h"

namespace VelmoraTools::Menus {

class Transition;

class MenuManager : public Core::DesignPatterns::Singleton<MenuManager> {
public:
    static constexpr Core::DesignPatterns::SingletonAttribute SINGLETON_ATTRIBUTE{
        Core::DesignPatterns::SurviveSceneChangeMode::Enable,
        Core::DesignPatterns::MultipleInstanceMode::Replace, Core::DesignPatterns::AutoCreateMode::Disable,
        Core::DesignPatterns::DestroyMode::WholeObject};

    using Callback = std::function<void()>;
    using TransitionRef = std::shared_ptr<const Transition>;

    static constexpr int BLOCKER_SORTING_ORDER = 999999;

    // Logs "Unable to find menu <name>!" and gives null when no menu has that name.
    Menu* GetMenu(const std::string& name) const;
    // The first registered menu of class T, or null.
    template <class T>
    T* GetMenu() const {
        for (const engine::Ref<Menu>& menu : menusInList) {
            if (T* typed = dynamic_cast<T*>(menu.Get())) return typed;
        }
        return nullptr;
    }

    // Registers under the menu's ID, moves its rectangle to (0, 0) and initialises it.
    // A second live menu with the same ID is refused with an error line.
    void AddMenu(Menu& menu);
    void RemoveMenu(Menu& menu);

    std::vector<Menu*> DisplayedMenus() const;
    std::vector<Menu*> ShownOrAlmostMenus() const;
    std::vector<Menu*> HiddenOrAlmostMenus() const;

    // Hides every shown or showing menu through its out-transition; `callback` runs once,
    // after the last of them is hidden (never when none was shown).
    void HideAllMenus(Callback callback = {});
    void HideAllMenusImmediately();

    void Block();
    void Unblock(bool force = false);
    bool IsBlocked() const { return block > 0; }
    bool isBlocked() const { return IsBlocked(); }
    int32_t BlockCount() const { return block; }
    engine::SceneObject* Blocker() const { return blocker.Get(); }

    // Stops the menu's running transition, then runs `task` on the manager in its place.
    void PlayTransition(Menu& menu, engine::Task task);
    // Stopping also closes the block request the stopped transition had opened.
    void StopTransition(Menu& menu);
    bool IsTransitionPlaying(const Menu& menu) const;
    bool IsAnyTransitionPlaying() const;

    bool InvisibleMode() const { return _invisibleMode; }
    void SetInvisibleMode(bool invisible);

    const TransitionRef& TransitionIn() const { return transitionIn; }
    void SetTransitionIn(TransitionRef transition) { transitionIn = std::move(transition); }
    const TransitionRef& TransitionOut() const { return transitionOut; }
    void SetTransitionOut(TransitionRef transition) { transitionOut = std::move(transition); }
    const VelmoraTools::Menus::MenuList& MenuList() const { return menuList; }
    void SetMenuList(const VelmoraTools::Menus::MenuList& list) { menuList = list; }
    const std::map<std::string, engine::Ref<Menu>>& Menus() const { return menusInDictionnary; }
    const std::vector<engine::Ref<Menu>>& MenusAsList() const { return menusInList; }

protected:
    void OnCreate() override;
    // Deactivation ends the transition tasks without their completions; their block
    // requests are closed here so the blocker is not found up on reactivation.
    void OnDisable() override;

private:
    void CreateBlocker();
    void SetBlockerActive(bool active);
    template <class Predicate>
    std::vector<Menu*> MenusWhere(Predicate predicate) const;

    std::map<std::string, engine::Ref<Menu>> menusInDictionnary;
    std::vector<engine::Ref<Menu>> menusInList;
    TransitionRef transitionIn;
    TransitionRef transitionOut;
    VelmoraTools::Menus::MenuList menuList;
    engine::Ref<engine::SceneObject> blocker;
    int32_t block = 0;
    bool _invisibleMode = false;
    struct Transitioner {
        engine::Ref<Menu> menu;
        engine::TaskHandle task;
    };
    // Keyed by the menu's instance id, which unlike a 32-bit hash never repeats.
    std::map<uint64_t, Transitioner> _transitioners;
};

}  // namespace VelmoraTools::Menus

/*
 * Keeps every registered menu in two collections, a map by ID for lookups and a list in
 * registration order for work on groups of menus. Entries can outlast their menus, so liveness is
 * checked before use. The hiding methods first take a snapshot of the menus concerned and then act
 * on it. Block requests are counted and drive one blocker object, while transitions run as tasks
 * recorded per menu, so that a new one can stop its predecessor.
 */
#include "menus/MenuManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "foundation/Liveness.h"
#include "menus/MenuVisibility.h"

namespace VelmoraTools::Menus {

void MenuManager::OnCreate() {
    Singleton<MenuManager>::OnCreate();
    // Hierarchy order, inactive menus included: authored screens usually start hidden.
    for (Menu* menu : Owner().GetComponentsInChildren<Menu>(true)) AddMenu(*menu);
    CreateBlocker();
}

void MenuManager::CreateBlocker() {
    engine::SceneObject& object = GetWorld().CreateObject("Blocker", &Owner());
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::CanvasRenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(BLOCKER_SORTING_ORDER);
    // The manager's object may be a canvas itself; the blocker must still sort on its own.
    canvas.SetOverrideSorting(true);
    engine::LayoutRect& rect = object.AddComponent<engine::LayoutRect>();
    // Anchors on opposite corners with a zero size delta make the blocker exactly as large as its
    // parent.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    // Fully transparent but still a touch target, so it swallows every touch unseen.
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    image.SetRaycastTarget(true);
    // Starts inactive to match a block count of 0; Block() raises it.
    object.SetActive(false);
    blocker = &object;
}

Menu* MenuManager::GetMenu(const std::string& name) const {
    const auto found = menusInDictionnary.find(name);
    // A name whose menu has died counts as unknown, because its entry may still be in the map.
    if (found == menusInDictionnary.end() || !IsAlive(found->second.Get())) {
        engine::Log::Error("Unable to find menu " + name + "!");
        return nullptr;
    }
    return found->second.Get();
}

void MenuManager::AddMenu(Menu& menu) {
    const std::string id = menu.ID();
    const auto existing = menusInDictionnary.find(id);
    if (existing != menusInDictionnary.end() && IsAlive(existing->second.Get())) {
        // Adding the same live menu again does nothing and logs nothing, so it is not initialised
        // twice.
        if (existing->second.Get() != &menu) {
            engine::Log::Error(
                "[MenuManager] A menu named '{0}' is already registered; the second one is not added", id);
        }
        return;
    }
    // A dead entry under that name gives way to the newcomer.
    std::erase_if(menusInList, [](const engine::Ref<Menu>& each) { return !IsAlive(each.Get()); });
    // The assignment overwrites a dead entry under this ID, while the list was purged of dead
    // menus under all names.
    menusInDictionnary[id] = &menu;
    menusInList.emplace_back(&menu);
    // Set before Initialize(), so the menu already knows its manager while it initialises.
    menu._manager = this;
    if (engine::LayoutRect* rect = menu.GetComponent<engine::LayoutRect>())
        rect->SetAnchoredPosition({0.0f, 0.0f});
    menu.Initialize();
}

void MenuManager::RemoveMenu(Menu& menu) {
    const auto found = menusInDictionnary.find(menu.ID());
    // The map entry goes only if it refers to this very menu. Removing a duplicate that was
    // refused must not unregister the menu that owns the ID.
    if (found != menusInDictionnary.end() && found->second.Get() == &menu) menusInDictionnary.erase(found);
    std::erase_if(menusInList, [&menu](const engine::Ref<Menu>& each) { return each.Get() == &menu; });
}

// Returns a separate vector in registration order, so callers can walk it even if menus are added
// or removed meanwhile.
template <class Predicate>
std::vector<Menu*> MenuManager::MenusWhere(Predicate predicate) const {
    std::vector<Menu*> menus;
    for (const engine::Ref<Menu>& each : menusInList) {
        Menu* menu = each.Get();
        if (IsAlive(menu) && predicate(*menu)) menus.push_back(menu);
    }
    return menus;
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
    return MenusWhere([](const Menu& menu) { return menu.IsDisplayed(); });
}

std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
    return MenusWhere([](const Menu& menu) { return menu.IsShownOrAlmost(); });
}

std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
    return MenusWhere([](const Menu& menu) { return menu.IsHiddenOrAlmost(); });
}

void MenuManager::HideAllMenus(Callback callback) {
    // The full count is fixed before the first Hide(), so a menu that finishes at once cannot
    // trigger the callback early. With three menus the counter goes 3, 2, 1, 0 and only the last
    // step runs it.
    const std::vector<Menu*> shown = ShownOrAlmostMenus();
    if (shown.empty()) return;
    // One completion shared by all: the callback runs when the last menu is hidden.
    auto remaining = std::make_shared<size_t>(shown.size());
    auto pending = std::make_shared<Callback>(std::move(callback));
    const Menu::Callback countDown = [remaining, pending] {
        // The test for 0 comes first, because a further call would otherwise wrap the unsigned
        // counter.
        if (*remaining == 0 || --*remaining > 0) return;
        // Moved out before it runs, so the shared state no longer holds the callback if it starts
        // another hide.
        Callback toCall = std::move(*pending);
        *pending = nullptr;
        if (toCall) toCall();
    };
    for (Menu* menu : shown) {
        // Hiding an earlier menu may have destroyed this one since the snapshot was taken.
        if (IsAlive(menu)) menu->Hide(countDown, nullptr, true);
    }
}

void MenuManager::HideAllMenusImmediately() {
    for (Menu* menu : ShownOrAlmostMenus()) {
        if (IsAlive(menu)) menu->HideImmediately();
    }
}

void MenuManager::Block() {
    // Requests nest: after two calls, one plain Unblock() leaves the blocker up.
    ++block;
    SetBlockerActive(true);
}

// Closes one request, or all of them with `force`. From a count of 2 a plain call leaves 1 and the
// blocker stays; a forced call goes straight to 0. A call with nothing open reaches -1 and is
// reset to 0, so the next Block() still counts as 1.
void MenuManager::Unblock(bool force) {
    --block;
    if (block <= 0 || force) {
        block = 0;
        SetBlockerActive(false);
    }
}

void MenuManager::SetBlockerActive(bool active) {
    if (engine::SceneObject* object = blocker.Get()) object->SetActive(active);
}

void MenuManager::PlayTransition(Menu& menu, engine::Task task) {
    StopTransition(menu);
    engine::TaskHandle handle = StartTask(std::move(task));
    // A task that already ended inside StartTask() is not recorded, as there is nothing left to
    // stop.
    if (handle.IsRunning()) _transitioners[menu.InstanceId()] = Transitioner{&menu, handle};
}

void MenuManager::StopTransition(Menu& menu) {
    const auto found = _transitioners.find(menu.InstanceId());
    if (found == _transitioners.end()) return;
    // Copied out first, because erasing the entry invalidates `found`.
    engine::TaskHandle handle = found->second.task;
    _transitioners.erase(found);
    // Entries of finished tasks stay in the map until the menu's next play or stop. For those
    // there is no task to stop and no block request to close here.
    if (!handle.IsRunning()) return;
    StopTask(handle);
    menu.ReleaseTransitionBlock();
}

bool MenuManager::IsTransitionPlaying(const Menu& menu) const {
    const auto found = _transitioners.find(menu.InstanceId());
    // An entry alone proves nothing, since it can outlive its task; the handle decides.
    return found != _transitioners.end() && found->second.task.IsRunning();
}

bool MenuManager::IsAnyTransitionPlaying() const {
    return std::any_of(_transitioners.begin(), _transitioners.end(),
                       [](const auto& entry) { return entry.second.task.IsRunning(); });
}

void MenuManager::OnDisable() {
    std::map<uint64_t, Transitioner> stopped;
    // Emptying the member before the loop means that anything called from it finds no transitions
    // and cannot disturb the iteration.
    stopped.swap(_transitioners);
    for (auto& [id, transitioner] : stopped) {
        StopTask(transitioner.task);
        if (Menu* menu = transitioner.menu.Get()) menu->ReleaseTransitionBlock();
    }
}

void MenuManager::SetInvisibleMode(bool invisible) {
    // Repeating the current mode is a no-op, so menus are told only about real changes.
    if (invisible == _invisibleMode) return;
    _invisibleMode = invisible;
    for (const engine::Ref<Menu>& each : menusInList) {
        Menu* menu = each.Get();
        if (IsAlive(menu) && menu->InInvisibleList()) menu->SetInvisibleMode(invisible);
    }
}

}  // namespace VelmoraTools::Menus

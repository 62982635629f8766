#pragma once
// A headless world with a UI root holding menus and, once Start() is called, the menu
// manager. Every menu gets a body (rectangle and widget group) and writes its hooks and
// events into one journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "menus/Body.h"
#include "menus/Fade.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"

namespace menus_test {

using Journal = std::vector<std::string>;

class JournalMenu : public VelmoraTools::Menus::Menu {
public:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    void Note(const std::string& line) { journal->push_back(ID() + ":" + line); }

protected:
    void OnShowStart() override { Note("OnShowStart"); }
    void OnShowEnd() override { Note("OnShowEnd"); }
    void OnHideStart() override { Note("OnHideStart"); }
    void OnHideEnd() override { Note("OnHideEnd"); }
};

class OtherMenu : public VelmoraTools::Menus::Menu {};

inline std::shared_ptr<VelmoraTools::Menus::Fade> MakeFade(float duration, float from = 0.0f,
                                                           float to = 1.0f) {
    auto fade = std::make_shared<VelmoraTools::Menus::Fade>();
    fade->SetDuration(duration);
    fade->SetFromAlpha(from);
    fade->SetToAlpha(to);
    return fade;
}

class MenuFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    engine::SceneObject& root = world.CreateObject("UI");
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    VelmoraTools::Menus::MenuManager* manager = nullptr;

    // A menu object under the root, with a body child (rectangle and widget group).
    template <class T = JournalMenu>
    T& AddMenu(const std::string& name, bool showAtInit = false) {
        engine::SceneObject& object = world.CreateObject(name, &root);
        object.AddComponent<engine::LayoutRect>();
        T& menu = object.AddComponent<T>();
        menu.SetShowAtInit(showAtInit);
        if constexpr (std::is_base_of_v<JournalMenu, T>) menu.journal = journal;
        engine::SceneObject& bodyObject = world.CreateObject(name + "Body", &object);
        engine::LayoutRect& rect = bodyObject.AddComponent<engine::LayoutRect>();
        engine::WidgetGroup& group = bodyObject.AddComponent<engine::WidgetGroup>();
        auto& body = bodyObject.AddComponent<VelmoraTools::Menus::Body>();
        body.SetLayoutRect(&rect);
        body.SetAlphaGroup(&group);
        menu.SetBody(&body);
        WireEvents(menu);
        return menu;
    }

    // The manager registers every menu already under the root.
    VelmoraTools::Menus::MenuManager& Start() {
        manager = &root.AddComponent<VelmoraTools::Menus::MenuManager>();
        return *manager;
    }

    void WireEvents(VelmoraTools::Menus::Menu& menu) {
        const std::string id = menu.ID();
        std::shared_ptr<Journal> lines = journal;
        menu.OnShowStartEvent.Add([lines, id] { lines->push_back(id + ":ShowStartEvent"); });
        menu.OnShowEndEvent.Add([lines, id] { lines->push_back(id + ":ShowEndEvent"); });
        menu.OnHideStartEvent.Add([lines, id] { lines->push_back(id + ":HideStartEvent"); });
        menu.OnHideEndEvent.Add([lines, id] { lines->push_back(id + ":HideEndEvent"); });
    }

    VelmoraTools::Menus::Menu::Callback Note(const std::string& line) {
        std::shared_ptr<Journal> lines = journal;
        return [lines, line] { lines->push_back(line); };
    }

    static float AlphaOf(VelmoraTools::Menus::Menu& menu) { return menu.Body()->AlphaGroup()->Alpha(); }

    // Real (and, at time scale 1, game) seconds stepped in whole fixed frames.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
};

}  // namespace menus_test

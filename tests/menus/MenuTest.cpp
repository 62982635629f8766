// Menu: the state table, the order of hooks, events and callbacks, registration.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/SceneObject.h"
#include "menus/States.h"

using VelmoraTools::Menus::Menu;
using VelmoraTools::Menus::States;

namespace menus_test {
namespace {

// The situation a menu is brought into before the action. Showing and Hiding mean that the
// transition is still under way.
enum class Before { Hidden, Shown, Showing, Hiding };
enum class Action { Show, Hide, ShowImmediately, HideImmediately };

// One row of the table. The "Now" fields hold right after the action, the "After" fields one
// second later, when the 0.25 s fades are over.
struct StateCase {
    const char* name;
    Before start;
    Action action;
    States stateNow;
    bool calledNow;
    States stateAfter;
    // Counts from the action on, so it stays true for a callback that already ran at once.
    bool calledAfter;
};

// Makes GoogleTest print the row's name in place of its bytes.
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuStateTest : public MenuFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStateTest, FollowsTheStateTable) {
    const StateCase& c = GetParam();
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.25f));
    manager->SetTransitionOut(MakeFade(0.25f, 1.0f, 0.0f));
    switch (c.start) {
        case Before::Hidden:
            break;
        case Before::Shown:
            menu.ShowImmediately();
            break;
        case Before::Showing:
            menu.Show();
            break;
        case Before::Hiding:
            // Reaches Shown without waiting for the in fade, so that Hide has something to fade
            // out.
            menu.ShowImmediately();
            menu.Hide();
            break;
    }
    world.StepFixed(5);  // well inside the 0.25 s transitions

    int calls = 0;
    // Only the action under test gets this callback. The calls that set up the starting state pass
    // none, so they cannot add to the count.
    const Menu::Callback callback = [&calls] { ++calls; };
    switch (c.action) {
        case Action::Show:
            menu.Show(callback);
            break;
        case Action::Hide:
            menu.Hide(callback);
            break;
        case Action::ShowImmediately:
            menu.ShowImmediately(callback);
            break;
        case Action::HideImmediately:
            menu.HideImmediately(callback);
            break;
    }
    EXPECT_EQ(menu.State(), c.stateNow);
    // The count is compared exactly, so a callback that runs twice fails as well.
    EXPECT_EQ(calls, c.calledNow ? 1 : 0);
    // The owner stays active during the out fade and is switched off only once the menu is Hidden.
    EXPECT_EQ(menu.Owner().ActiveSelf(), c.stateNow != States::Hidden);

    StepSeconds(1.0);
    EXPECT_EQ(menu.State(), c.stateAfter);
    EXPECT_EQ(calls, c.calledAfter ? 1 : 0);
    EXPECT_EQ(menu.Owner().ActiveSelf(), c.stateAfter != States::Hidden);
    // Whichever way the row went, including stopped transitions, the block requests must have been
    // given back.
    EXPECT_FALSE(manager->IsBlocked());
}

// Two kinds of repeated request differ. One that is already fulfilled, such as Hide on a hidden
// menu, calls back at once. One that matches the transition still playing is dropped: the
// transition runs on to its end, and the new callback never runs.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuStateTest,
    ::testing::Values(
        StateCase{"HiddenShow", Before::Hidden, Action::Show, States::Show, false, States::Shown, true},
        StateCase{"HiddenHide", Before::Hidden, Action::Hide, States::Hidden, true, States::Hidden, true},
        StateCase{"HiddenShowImmediately", Before::Hidden, Action::ShowImmediately, States::Shown, true,
                  States::Shown, true},
        StateCase{"HiddenHideImmediately", Before::Hidden, Action::HideImmediately, States::Hidden, true,
                  States::Hidden, true},
        StateCase{"ShownShow", Before::Shown, Action::Show, States::Shown, true, States::Shown, true},
        StateCase{"ShownHide", Before::Shown, Action::Hide, States::Hide, false, States::Hidden, true},
        StateCase{"ShowingShowIsDropped", Before::Showing, Action::Show, States::Show, false, States::Shown,
                  false},
        StateCase{"ShowingHide", Before::Showing, Action::Hide, States::Hide, false, States::Hidden, true},
        StateCase{"HidingHideIsDropped", Before::Hiding, Action::Hide, States::Hide, false, States::Hidden,
                  false},
        StateCase{"HidingShow", Before::Hiding, Action::Show, States::Show, false, States::Shown, true},
        // An immediate change stops the transition still playing, so it is not undone later.
        StateCase{"ShowingHideImmediately", Before::Showing, Action::HideImmediately, States::Hidden, true,
                  States::Hidden, true},
        StateCase{"HidingShowImmediately", Before::Hiding, Action::ShowImmediately, States::Shown, true,
                  States::Shown, true}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

using MenuTest = MenuFixture;

TEST_F(MenuTest, ShowWithoutAnyTransitionRunsEverythingAtOnceInOrder) {
    JournalMenu& menu = AddMenu("Panel");
    Start();
    // Starts the record at the Show call, whatever registration wrote before.
    journal->clear();
    // Even with nothing to play, the callback keeps its place between the start event and the end
    // hook.
    menu.Show(Note("callback"));
    EXPECT_EQ(menu.State(), States::Shown);
    EXPECT_EQ(*journal, (Journal{"Panel:OnShowStart", "Panel:ShowStartEvent", "callback", "Panel:OnShowEnd",
                                 "Panel:ShowEndEvent"}));
}

TEST_F(MenuTest, CallbackComesBeforeTheEndHookOnShowAndAfterItOnHide) {
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.25f));
    manager->SetTransitionOut(MakeFade(0.25f, 1.0f, 0.0f));
    journal->clear();

    menu.Show(Note("showCallback"));
    EXPECT_EQ(*journal, (Journal{"Panel:OnShowStart", "Panel:ShowStartEvent"}));
    StepSeconds(0.25);
    EXPECT_EQ(*journal, (Journal{"Panel:OnShowStart", "Panel:ShowStartEvent", "showCallback",
                                 "Panel:OnShowEnd", "Panel:ShowEndEvent"}));

    journal->clear();
    menu.Hide(Note("hideCallback"));
    EXPECT_EQ(*journal, (Journal{"Panel:OnHideStart", "Panel:HideStartEvent"}));
    // On hide the callback comes last, so it can count on the end hook and event having run. A
    // show callback cannot, as it comes before them.
    StepSeconds(0.25);
    EXPECT_EQ(*journal, (Journal{"Panel:OnHideStart", "Panel:HideStartEvent", "Panel:OnHideEnd",
                                 "Panel:HideEndEvent", "hideCallback"}));
    EXPECT_FALSE(menu.Owner().ActiveSelf());
}

TEST_F(MenuTest, HideDuringTheInTransitionDropsTheShowCallback) {
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.5f));
    manager->SetTransitionOut(MakeFade(0.25f, 1.0f, 0.0f));
    menu.Show(Note("showCallback"));
    StepSeconds(0.2);
    // Comes 0.2 s into the 0.5 s in fade, so the show never completes.
    menu.Hide(Note("hideCallback"));
    StepSeconds(1.0);
    EXPECT_EQ(menu.State(), States::Hidden);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "showCallback"), 0);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "hideCallback"), 1);
    // The end hook is skipped along with the callback. Code that undoes in OnShowEnd what it did
    // in OnShowStart must also handle a hide in between.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Panel:OnShowEnd"), 0);
}

TEST_F(MenuTest, TheMenuTransitionWinsOverTheManagerDefaultAndTheArgumentOverBoth) {
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(1.0f));
    menu.SetTransitionIn(MakeFade(0.5f));
    menu.Show();
    // After 0.5 s the manager's 1 s fade would be only halfway, so reaching Shown proves that the
    // menu's own fade was used.
    StepSeconds(0.5);
    EXPECT_EQ(menu.State(), States::Shown);

    // Show plays a transition only from a menu that is not shown, so the second round has to start
    // hidden.
    menu.HideImmediately();
    // Done after 0.1 s, when the menu's own 0.5 s fade would still be running.
    menu.Show({}, false, MakeFade(0.1f));
    StepSeconds(0.1);
    EXPECT_EQ(menu.State(), States::Shown);
}

TEST_F(MenuTest, HideRestoresTheOutTransitionsStartingPoseForTheNextAppearance) {
    JournalMenu& menu = AddMenu("Panel", true);
    Start().SetTransitionOut(MakeFade(0.25f, 1.0f, 0.0f));
    menu.Hide();
    StepSeconds(0.1);
    // Shows that the fade really lowers the alpha, so the value of 1 checked at the end must have
    // been restored.
    EXPECT_LT(AlphaOf(menu), 1.0f);
    StepSeconds(0.2);
    EXPECT_EQ(menu.State(), States::Hidden);
    // The fade ends at alpha 0, but the hidden menu is back at 1, the value the fade starts from.
    // Left at 0, the menu could come up transparent when shown without an in transition.
    EXPECT_FLOAT_EQ(AlphaOf(menu), 1.0f);
}

TEST_F(MenuTest, RegistrationInitialisesEveryMenuInHierarchyOrder) {
    JournalMenu& hidden = AddMenu("Hidden");
    JournalMenu& shown = AddMenu("Shown", true);
    // Moved away from the origin so that the reset to (0, 0) during registration can be seen.
    hidden.GetComponent<engine::LayoutRect>()->SetAnchoredPosition({30.0f, 40.0f});
    // An inactive menu further down is registered too.
    engine::SceneObject& group = world.CreateObject("Group", &root);
    JournalMenu& nested = AddMenu("Nested");
    // AddMenu always creates under the root, so the menu is moved into the group afterwards.
    nested.Owner().SetParent(&group, false);
    group.SetActive(false);
    journal->clear();
    Start();

    ASSERT_EQ(manager->MenusAsList().size(), 3u);
    EXPECT_EQ(manager->MenusAsList()[0].Get(), &hidden);
    EXPECT_EQ(manager->MenusAsList()[1].Get(), &shown);
    EXPECT_EQ(manager->MenusAsList()[2].Get(), &nested);
    EXPECT_EQ(hidden.State(), States::Hidden);
    EXPECT_FALSE(hidden.Owner().ActiveSelf());
    EXPECT_EQ(hidden.GetComponent<engine::LayoutRect>()->AnchoredPosition(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(shown.State(), States::Shown);
    EXPECT_TRUE(shown.Owner().ActiveSelf());
    // Only the menu shown at registration ran hooks.
    EXPECT_EQ(*journal, (Journal{"Shown:OnShowStart", "Shown:ShowStartEvent", "Shown:OnShowEnd",
                                 "Shown:ShowEndEvent"}));
    // Whole vectors are compared, so the order counts too: both lists follow the order of
    // registration.
    EXPECT_EQ(manager->DisplayedMenus(), (std::vector<Menu*>{&shown}));
    EXPECT_EQ(manager->HiddenOrAlmostMenus(), (std::vector<Menu*>{&hidden, &nested}));
}

TEST_F(MenuTest, CloseShownMenusHidesTheOthersFirst) {
    JournalMenu& first = AddMenu("First", true);
    JournalMenu& second = AddMenu("Second");
    Start();
    // The second argument asks for the other menus to be hidden. No transitions are set, so First
    // is already Hidden when the call returns.
    second.Show({}, true);
    EXPECT_EQ(first.State(), States::Hidden);
    EXPECT_EQ(second.State(), States::Shown);

    second.ShowImmediately({}, false);
    // ShowImmediately takes the same flag after its callback, this time with the roles of the two
    // menus swapped.
    first.ShowImmediately({}, true);
    EXPECT_EQ(second.State(), States::Hidden);
    EXPECT_EQ(first.State(), States::Shown);
}

}  // namespace
}  // namespace menus_test

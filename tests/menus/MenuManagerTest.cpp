// MenuManager: look-ups, hiding all menus, block counting (including transitions cut
// short), invisible mode.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MenuFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "menus/MenuVisibility.h"
#include "menus/States.h"

using VelmoraTools::Menus::Menu;
using VelmoraTools::Menus::MenuVisibility;
using VelmoraTools::Menus::States;

namespace menus_test {
namespace {

using MenuManagerTest = MenuFixture;

TEST_F(MenuManagerTest, FindsMenusByNameAndByClass) {
    JournalMenu& first = AddMenu("First");
    OtherMenu& other = AddMenu<OtherMenu>("Other");
    AddMenu("Second");
    Start();

    EXPECT_EQ(manager->GetMenu("Other"), &other);
    // First and Second are both JournalMenus, so the look-up by class gives the one registered
    // earlier.
    EXPECT_EQ(manager->GetMenu<JournalMenu>(), &first);
    EXPECT_EQ(manager->GetMenu<OtherMenu>(), &other);

    LogCapture log;
    EXPECT_EQ(manager->GetMenu("Nope"), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unable to find menu Nope!"}));
}

TEST_F(MenuManagerTest, ASecondMenuUnderTheSameNameIsRefused) {
    JournalMenu& first = AddMenu("Twin");
    AddMenu("Twin");
    // The capture has to exist before Start(), because the duplicate is refused during
    // registration, which runs as the manager is added.
    LogCapture log;
    Start();
    EXPECT_EQ(manager->MenusAsList().size(), 1u);
    EXPECT_EQ(manager->GetMenu("Twin"), &first);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(MenuManagerTest, TheBlockerIsAnInvisibleTouchCatcherAboveEveryCanvas) {
    Start();
    engine::SceneObject* blocker = manager->Blocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->Name(), "Blocker");
    EXPECT_EQ(blocker->Parent(), &root);
    // The blocker exists from the start but stays inactive until something asks for a block.
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_EQ(blocker->GetComponent<engine::Canvas>()->SortingOrder(), 999999);
    EXPECT_TRUE(blocker->GetComponent<engine::Canvas>()->OverrideSorting());
    const engine::Image* image = blocker->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // Zero alpha keeps the image unseen, while being a raycast target lets it take the touches.
    EXPECT_EQ(image->Color(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(image->RaycastTarget());
}

TEST_F(MenuManagerTest, TheBlockerCatchesTouchesOverOtherCanvasesEvenInsideTheManagersCanvas) {
    // With a canvas on the root, the blocker's own canvas is nested inside another one. It must
    // still come out above the shop's canvas at 50.
    root.AddComponent<engine::LayoutRect>();
    root.AddComponent<engine::Canvas>();
    // A shop menu on a canvas of its own, sorted above the manager's, with one button.
    JournalMenu& shop = AddMenu("Shop", true);
    engine::Canvas& shopCanvas = shop.Owner().AddComponent<engine::Canvas>();
    shopCanvas.SetOverrideSorting(true);
    shopCanvas.SetSortingOrder(50);
    engine::SceneObject& buy = world.CreateObject("Buy", &shop.Body()->Owner());
    engine::LayoutRect& buyRect = buy.AddComponent<engine::LayoutRect>();
    buyRect.SetSizeDelta({200, 200});
    buy.AddComponent<engine::Image>();
    int clicks = 0;
    buy.AddComponent<engine::Button>().OnClick().Add([&clicks] { ++clicks; });
    JournalMenu& panel = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.5f));

    engine::UiSystem& ui = engine::UiSystem::Of(world);
    const engine::Vector2 overBuy = buyRect.ScreenRect().Center();
    // A click takes both phases, from the same pointer and at the same point.
    const auto tap = [&ui, &overBuy] {
        ui.HandlePointer(0, engine::UiPointerPhase::Began, overBuy);
        ui.HandlePointer(0, engine::UiPointerPhase::Ended, overBuy);
    };
    // This first tap proves that the button can be hit at all. Without it, an unchanged count
    // later on could simply mean that the tap misses.
    tap();
    ASSERT_EQ(clicks, 1) << "the button is reachable while nothing blocks";

    panel.Show();
    StepSeconds(0.1);
    // Guards the checks below: they mean something only while the 0.5 s fade is running, and 0.1 s
    // of it has passed.
    ASSERT_TRUE(manager->IsTransitionPlaying(panel));
    EXPECT_EQ(ui.Raycast(overBuy), manager->Blocker()->GetComponent<engine::Image>());
    tap();
    EXPECT_EQ(clicks, 1) << "the blocker swallows the touch during the transition";

    // 0.1 s + 0.5 s is past the end of the 0.5 s fade, so its block request has been given back.
    StepSeconds(0.5);
    ASSERT_FALSE(manager->IsBlocked());
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuManagerTest, BlockRequestsAreCounted) {
    Start();
    manager->Block();
    manager->Block();
    // Two requests less one leaves one, so the blocker stays up. It goes down only when the count
    // reaches zero.
    manager->Unblock();
    EXPECT_TRUE(manager->IsBlocked());
    EXPECT_TRUE(manager->Blocker()->ActiveSelf());
    manager->Unblock();
    EXPECT_FALSE(manager->IsBlocked());
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());

    manager->Unblock();  // one too many stays at zero
    EXPECT_EQ(manager->BlockCount(), 0);

    manager->Block();
    manager->Block();
    manager->Block();
    // Passing true drops all outstanding requests at once: the count goes from 3 to 0, not to 2.
    manager->Unblock(true);
    EXPECT_EQ(manager->BlockCount(), 0);
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
}

TEST_F(MenuManagerTest, TransitionsBlockWhilePlayingUnlessAskedNotTo) {
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.25f));
    menu.Show();
    EXPECT_TRUE(manager->Blocker()->ActiveSelf());
    // 0.25 s is 15 frames of 1/60 s, the exact length of the fade, so the block must be released
    // in the very step that ends it.
    StepSeconds(0.25);
    EXPECT_FALSE(manager->IsBlocked());

    // The menu has to be hidden again first, since Show on a shown menu plays no transition.
    menu.HideImmediately();
    // The last argument turns blocking off for this call alone. The fade still plays, so a playing
    // transition does not imply a blocked screen.
    menu.Show({}, false, {}, false);
    EXPECT_FALSE(manager->IsBlocked());
    EXPECT_TRUE(manager->IsTransitionPlaying(menu));
}

// Every way of cutting a transition short: the blocker must be down as soon as no
// transition plays, and never down while one that blocks still plays.
struct CutCase {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so a cut gets all it needs as
    // arguments: the menu and the in transition playing on it.
    void (*cut)(Menu& menu, const VelmoraTools::Menus::Transition& in);
};

// GoogleTest finds this overload through the namespace of CutCase and prints the name instead of
// the raw bytes, so it must stay in that namespace.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class StoppedTransitionTest : public MenuFixture, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StoppedTransitionTest, LeavesNoBlockerUpOnceNothingPlays) {
    JournalMenu& cutShort = AddMenu("CutShort");
    JournalMenu& longer = AddMenu("Longer");
    auto in = MakeFade(0.5f);
    Start().SetTransitionIn(in);
    manager->SetTransitionOut(MakeFade(0.25f, 1.0f, 0.0f));
    // This fade outlasts everything that happens to the other menu, so a blocking transition is
    // still playing when the cut comes. Giving back one request too many would take the blocker
    // down early.
    longer.Show({}, false, MakeFade(1.0f));
    cutShort.Show();
    EXPECT_EQ(manager->BlockCount(), 2);
    // 0.2 s lies inside both fades, 0.5 s and 1 s, so the cut really hits a playing transition.
    StepSeconds(0.2);

    GetParam().cut(cutShort, *in);
    // 120 frames are 2 s. The longer fade has 0.8 s left, so the loop watches the blocked stretch,
    // the moment of release and the time after it.
    for (int frame = 0; frame < 120; ++frame) {
        const bool playing = manager->IsAnyTransitionPlaying();
        // Blocked and playing may be equated here only because the longer fade blocks and runs
        // last. The unblocked hide takes 0.25 s and is over well before it.
        ASSERT_EQ(manager->IsBlocked(), playing) << "frame " << frame;
        ASSERT_EQ(manager->Blocker()->ActiveSelf(), playing) << "frame " << frame;
        world.StepFixed(1);
    }
    EXPECT_EQ(longer.State(), States::Shown);
    EXPECT_EQ(manager->BlockCount(), 0);
}

// The lambda at the end turns each case name into a test name, so the names must be unique and
// made of characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    MenuManager, StoppedTransitionTest,
    ::testing::Values(
        CutCase{"HideDuringShow", [](Menu& menu, const VelmoraTools::Menus::Transition&) { menu.Hide(); }},
        CutCase{"HideThenShowAgain",
                [](Menu& menu, const VelmoraTools::Menus::Transition&) {
                    // Two cuts without a frame between them: Hide stops the in fade, then Show
                    // stops the out fade that has just begun.
                    menu.Hide();
                    menu.Show();
                }},
        CutCase{"UnblockedHideDuringShow",
                [](Menu& menu, const VelmoraTools::Menus::Transition&) { menu.Hide({}, {}, false); }},
        CutCase{"HideImmediately",
                [](Menu& menu, const VelmoraTools::Menus::Transition&) { menu.HideImmediately(); }},
        CutCase{"ShowImmediately",
                [](Menu& menu, const VelmoraTools::Menus::Transition&) { menu.ShowImmediately(); }},
        CutCase{"SetToTo", [](Menu& menu, const VelmoraTools::Menus::Transition& in) { in.SetToTo(menu); }},
        CutCase{"MenuDestroyed",
                [](Menu& menu,
                   const VelmoraTools::Menus::Transition&) { menu.GetWorld().Destroy(menu.Owner()); }}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(MenuManagerTest, DeactivatingTheManagerMidTransitionLeavesNoBlockRequest) {
    JournalMenu& menu = AddMenu("Panel");
    Start().SetTransitionIn(MakeFade(0.5f));
    menu.Show();
    StepSeconds(0.1);
    // The manager sits on the root, so this switches it off together with the menus and the
    // blocker below it.
    root.SetActive(false);
    EXPECT_EQ(manager->BlockCount(), 0);
    root.SetActive(true);
    // ActiveSelf is the blocker's own flag. A request left over from the stopped fade would bring
    // the blocker back here, with no transition left to release it.
    EXPECT_FALSE(manager->Blocker()->ActiveSelf());
}

TEST_F(MenuManagerTest, HideAllMenusCallsBackOnceAfterTheLastMenuIsHidden) {
    JournalMenu& a = AddMenu("A", true);
    JournalMenu& b = AddMenu("B", true);
    JournalMenu& c = AddMenu("C", true);
    AddMenu("Closed");
    Start();
    a.SetTransitionOut(MakeFade(0.1f, 1.0f, 0.0f));
    // B finishes last although C comes after it in the list, so the callback has to wait for all
    // the fades and not just for the last menu in order.
    b.SetTransitionOut(MakeFade(0.3f, 1.0f, 0.0f));
    c.SetTransitionOut(MakeFade(0.2f, 1.0f, 0.0f));

    int calls = 0;
    manager->HideAllMenus([&calls] { ++calls; });
    StepSeconds(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b.State(), States::Hide);
    // 15 frames and 3 more make 18, which is 0.3 s and the end of B's fade.
    StepSeconds(0.05);
    EXPECT_EQ(calls, 1);
    // The fourth is "Closed", which was hidden all along.
    EXPECT_TRUE(manager->HiddenOrAlmostMenus().size() == 4u);
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuManagerTest, HideAllMenusWithNoneShownNeverCallsBack) {
    AddMenu("A");
    AddMenu("B");
    Start().SetTransitionOut(MakeFade(0.1f, 1.0f, 0.0f));
    int calls = 0;
    // With nothing to hide the callback is dropped, not run at once. A caller must not rely on it
    // to continue.
    manager->HideAllMenus([&calls] { ++calls; });
    StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuManagerTest, HideAllMenusWithoutTransitionsCallsBackOnceAtOnce) {
    AddMenu("A", true);
    AddMenu("B", true);
    Start();
    int calls = 0;
    // Without transitions each hide finishes inside the call, so the callback has run by the time
    // HideAllMenus returns. It must still wait for B and not fire after A as well.
    manager->HideAllMenus([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager->DisplayedMenus().empty());
}

TEST_F(MenuManagerTest, InvisibleModeReachesOnlyTheMenusThatTakePart) {
    JournalMenu& taking = AddMenu("Taking", true);
    JournalMenu& notListed = AddMenu("NotListed", true);
    JournalMenu& without = AddMenu("Without", true);
    // All three get the same alpha override, so they differ only in MenuVisibility: listed,
    // present but not listed, and absent.
    for (JournalMenu* menu : {&taking, &notListed, &without}) {
        menu->SetOverrideAlphaGroup(menu->Body()->AlphaGroup());
    }
    taking.Owner().AddComponent<MenuVisibility>().SetInInvisibleList(true);
    notListed.Owner().AddComponent<MenuVisibility>().SetInInvisibleList(false);
    Start();
    EXPECT_EQ(taking.Owner().GetComponent<MenuVisibility>()->Menu(), &taking);

    manager->SetInvisibleMode(true);
    EXPECT_TRUE(manager->InvisibleMode());
    EXPECT_TRUE(taking.InvisibleMode());
    EXPECT_FLOAT_EQ(AlphaOf(taking), 0.0f);
    EXPECT_FALSE(notListed.InvisibleMode());
    EXPECT_FLOAT_EQ(AlphaOf(notListed), 1.0f);
    EXPECT_FALSE(without.InInvisibleList());
    EXPECT_FLOAT_EQ(AlphaOf(without), 1.0f);

    manager->SetInvisibleMode(false);
    EXPECT_FLOAT_EQ(AlphaOf(taking), 1.0f);
}

TEST_F(MenuManagerTest, MenuListHandsOutScreensByClass) {
    JournalMenu& victory = AddMenu("Victory");
    Start();
    VelmoraTools::Menus::MenuList list;
    list.SetVictoryScreen(&victory);
    manager->SetMenuList(list);
    EXPECT_EQ(manager->MenuList().VictoryScreen(), &victory);
    EXPECT_EQ(manager->MenuList().VictoryScreen<JournalMenu>(), &victory);
    EXPECT_EQ(manager->MenuList().StartScreen(), nullptr);
    LogCapture log;
    // The screen is set but is a JournalMenu, so asking for another class gives null and an error,
    // not a wrongly typed pointer.
    EXPECT_EQ(manager->MenuList().VictoryScreen<OtherMenu>(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace menus_test

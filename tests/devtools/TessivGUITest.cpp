/*
 * Tests the inspector panel as a whole: its cards, its log console, resizing and the mode that
 * watches a single editor. MakePanel adds the panel to the world and steps once, which makes it
 * scan the scene and build a card per marked component. Log lines take a detour: they wait until
 * the main thread takes them in during a step, so tests log, step and then read gui.logs.
 * Components added after the panel has started appear when Show rebuilds the cards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "DevtoolsFixture.h"
#include "LogCapture.h"
#include "devtools/CounterAgent.h"
#include "devtools/MethodAgent.h"
#include "devtools/TessivGUI.h"
#include "devtools/TessivMarkup.h"
#include "engine/render/Screen.h"

namespace {

using devtools_test::Tunable;

class TessivGUITest : public ::testing::Test, protected devtools_test::DevtoolsFixture {
protected:
    // Components a test wants on cards at once must exist before this call, because the step
    // inside it does the first scan. The clock is replaced by a fixed 9:05:03, so the time stamps
    // in console lines can be compared exactly.
    Tessiv::TessivGUI& MakePanel() {
        Tessiv::TessivGUI& gui = world.CreateObject("Panel").AddComponent<Tessiv::TessivGUI>();
        gui.localClock = [](std::time_t) {
            std::tm time{};
            time.tm_hour = 9;
            time.tm_min = 5;
            time.tm_sec = 3;
            return time;
        };
        world.StepFixed(1);  // starts: refreshes once
        return gui;
    }
};

TEST_F(TessivGUITest, RefreshBuildsOneCardPerMarkedComponentMethodsFirst) {
    MakeTunable("Drone");
    // Has to be created before the panel: the warning about the field without an editor is logged
    // while the cards are built.
    LogCapture log;
    Tessiv::TessivGUI& gui = MakePanel();
    ASSERT_EQ(gui.minions.size(), 1u);
    const Tessiv::MinionCard& card = *gui.minions[0];
    EXPECT_EQ(card.title,
              "<size=9>Class </size><size=15.75><b>Tunable</b></size><size=9> Object "
              "</size><size=15.75><b>Drone</b></size>");
    // The starting sizes are three quarters of those at Resize(1): 300 by 150 against 400 by 200,
    // and text of 15.75 and 9 against 21 and 12.
    EXPECT_EQ(card.cellSize, (engine::Vector2{300.0f, 150.0f}));
    // Two methods, then eleven of the twelve fields: the gadget has no editor.
    ASSERT_EQ(card.agents.size(), 13u);
    EXPECT_NE(dynamic_cast<Tessiv::MethodAgent*>(card.agents[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Tessiv::MethodAgent*>(card.agents[1].get()), nullptr);
    // Indices 0 and 1 are the methods, so the first field is at 2. Later tests use the same index
    // to reach the drift counter.
    EXPECT_EQ(card.agents[2]->field, "drift");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                  "devtools_test::Gadget isn't supported (yet) in the Tessiv inspector :("});

    // Shown again, the cards are rebuilt from the scene as it is now.
    MakeTunable("Second drone");
    gui.Show();
    EXPECT_TRUE(gui.shown);
    EXPECT_EQ(gui.minions.size(), 2u);
}

TEST_F(TessivGUITest, ConsoleLinesCarryTheIconAndTheUnpaddedLocalTime) {
    Tessiv::TessivGUI& gui = MakePanel();
    // Empties the console of anything logged during start-up, so the count of three below covers
    // just these lines.
    gui.ClearLogs();
    engine::Log::Warning("fuel low");
    engine::Log::Error("engine out");
    engine::Log::Info("all good");
    world.StepFixed(1);
    ASSERT_EQ(gui.logs.size(), 3u);
    EXPECT_EQ(gui.logs[0].text, "<sprite name=warning> [9:5:3] fuel low");
    EXPECT_EQ(gui.logs[1].text, "<sprite name=error> [9:5:3] engine out");
    EXPECT_EQ(gui.logs[2].text, "<sprite name=log> [9:5:3] all good");
    // The plain form drops the sprite tag but keeps the space that followed it.
    EXPECT_EQ(gui.logs[2].plain, " [9:5:3] all good");
    EXPECT_FLOAT_EQ(gui.logs[0].fontSize, 15.75f);

    // Resizing also reaches lines already in the console, not just those added later.
    gui.Resize(1.0f);
    EXPECT_FLOAT_EQ(gui.logs[2].fontSize, 21.0f);

    gui.ClearLogs();
    EXPECT_TRUE(gui.logs.empty());
    // Disabled, it hears nothing.
    gui.SetEnabled(false);
    engine::Log::Info("unheard");
    // Called directly instead of through a step, so an empty console shows that no line was
    // waiting, not merely that nobody collected it.
    gui.TakeLogs();
    EXPECT_TRUE(gui.logs.empty());
}

TEST_F(TessivGUITest, LinesFromOtherThreadsArriveOnTheMainThreadAndTheConsoleKeepsTheNewest) {
    Tessiv::TessivGUI& gui = MakePanel();
    gui.ClearLogs();
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) engine::Log::Info("from a worker {0}", i);
    });
    // Joining first means all fifty lines have been logged before the check, so an empty console
    // can't be a matter of timing.
    worker.join();
    EXPECT_TRUE(gui.logs.empty());  // nothing touched the console off the main thread
    world.StepFixed(1);
    ASSERT_EQ(gui.logs.size(), 50u);
    EXPECT_EQ(gui.logs.back().text, "<sprite name=log> [9:5:3] from a worker 49");

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);  // keeps the test's output short
    for (size_t i = 0; i < Tessiv::TessivGUI::MAX_LOG_LINES + 20; ++i) engine::Log::Info("line {0}", i);
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    world.StepFixed(1);
    ASSERT_EQ(gui.logs.size(), Tessiv::TessivGUI::MAX_LOG_LINES);
    EXPECT_EQ(gui.logs.front().text, "<sprite name=log> [9:5:3] line 20");

    // A panel destroyed with lines on their way is never reached by them.
    world.Destroy(gui.Owner());
    world.StepFixed(1);
    engine::Log::Info("after the panel");
}

TEST_F(TessivGUITest, ResizeReshapesCardsAndTitles) {
    MakeTunable("Drone");
    Tessiv::TessivGUI& gui = MakePanel();
    gui.Resize(1.0f);
    const Tessiv::MinionCard& card = *gui.minions[0];
    EXPECT_EQ(card.cellSize, (engine::Vector2{400.0f, 200.0f}));
    EXPECT_EQ(Tessiv::PlainText(card.title), "Class Tunable Object Drone");
    EXPECT_NE(card.title.find("<size=12>Class </size><size=21>"), std::string::npos);
}

TEST_F(TessivGUITest, WatchingAnEditorHidesThePanelAndBlocksToggleUntilPutBack) {
    MakeTunable("Drone");
    Tessiv::TessivGUI& gui = MakePanel();
    // The position and width expected below belong to an 800 by 600 screen, so the size is set
    // before Focus. The fixture's destructor resets it for other tests.
    engine::Screen::SetSize(800, 600);
    gui.Show();
    gui.OpenLogs();
    EXPECT_EQ(gui.logsButtonColor, gui.settings.button);
    EXPECT_EQ(gui.agentsButtonColor, gui.settings.dark);
    gui.OpenAgents();
    EXPECT_EQ(gui.agentsButtonColor, gui.settings.button);

    Tessiv::Agent& counter = *gui.minions[0]->agents[2];
    // Read before Focus, which widens the editor to 400. The panel keeps this earlier width in its
    // own `width` while the editor is watched.
    const float cellWidth = counter.width;
    gui.Focus(counter);
    EXPECT_FALSE(gui.shown);
    EXPECT_EQ(gui.focused, &counter);
    EXPECT_EQ(gui.index, 2u);
    EXPECT_TRUE(counter.watched);
    EXPECT_EQ(counter.position, (engine::Vector2{400.0f, 150.0f}));
    EXPECT_FLOAT_EQ(counter.width, 400.0f);
    EXPECT_FLOAT_EQ(gui.width, cellWidth);

    gui.Toggle();  // ignored while watching
    EXPECT_FALSE(gui.shown);
    EXPECT_EQ(gui.focused, &counter);

    gui.UnFocus();
    EXPECT_EQ(gui.focused, nullptr);
    EXPECT_TRUE(gui.shown);
    // Toggle works again once nothing is focused, and hides the panel that UnFocus brought back.
    gui.Toggle();
    EXPECT_FALSE(gui.shown);
}

TEST_F(TessivGUITest, EditorsFollowTheirFieldsWhileShownAndEmptyCardsGo) {
    Tunable& tunable = MakeTunable("Drone");
    Tessiv::TessivGUI& gui = MakePanel();
    // The panel has to be shown for the step below to refresh its editors.
    gui.Show();
    auto* counter = dynamic_cast<Tessiv::CounterAgent*>(gui.minions[0]->agents[2].get());
    ASSERT_NE(counter, nullptr);
    tunable.drift = 4.5f;
    world.StepFixed(1);
    EXPECT_EQ(counter->currentText, "4.5");

    Tessiv::MinionCard& card = *gui.minions[0];
    while (card.agents.size() > 1) card.Remove(*card.agents.back());
    EXPECT_EQ(gui.minions.size(), 1u);
    // `card` must not be used after this call, since the panel drops the card along with its last
    // editor.
    card.Remove(*card.agents.front());  // the card goes with its last editor
    EXPECT_TRUE(gui.minions.empty());
}

}  // namespace

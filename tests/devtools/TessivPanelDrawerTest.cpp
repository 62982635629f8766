#include <gtest/gtest.h>
#include <imgui.h>

#include "DevtoolsFixture.h"
#include "devtools/TessivGUI.h"
#include "devtools/TessivPanelDrawer.h"
#include "engine/render/Screen.h"

namespace {

// ImGui frames with no renderer behind them: the panel's widgets are built and laid out,
// and the draw lists can be read, without a GPU.
class TessivPanelDrawerTest : public ::testing::Test, protected devtools_test::DevtoolsFixture {
protected:
    TessivPanelDrawerTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0f, 600.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~TessivPanelDrawerTest() override { ImGui::DestroyContext(); }

    // Draws one frame; the number of vertices drawn.
    int Frame(Tessiv::TessivGUI& gui) {
        ImGui::NewFrame();
        Tessiv::DrawTessivPanel(gui);
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount;
    }
};

TEST_F(TessivPanelDrawerTest, DrawsEveryEditorKindTheConsoleAndAWatchedEditor) {
    MakeTunable("Drone");
    Tessiv::TessivGUI& gui = world.CreateObject("Panel").AddComponent<Tessiv::TessivGUI>();
    world.StepFixed(1);

    EXPECT_EQ(Frame(gui), 0);  // hidden
    gui.Show();
    int cards = 0;
    for (int i = 0; i < 3; ++i) cards = Frame(gui);
    EXPECT_GT(cards, 0);

    engine::Log::Warning("shown in the console");
    gui.OpenLogs();
    EXPECT_GT(Frame(gui), 0);
    ASSERT_FALSE(gui.logs.empty());
    EXPECT_EQ(gui.logs.back().plain.substr(gui.logs.back().plain.size() - 20), "shown in the console");

    gui.OpenAgents();
    engine::Screen::SetSize(800, 600);
    gui.Focus(*gui.minions[0]->agents[0]);
    Frame(gui);  // a window sizing itself to fit shows from its second frame
    const int watched = Frame(gui);
    EXPECT_GT(watched, 0);
    EXPECT_LT(watched, cards);  // one editor instead of the whole panel
}

}  // namespace

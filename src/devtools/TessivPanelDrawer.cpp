/*
 * Draws the inspector once per frame: waiting log messages are taken in, then either the watched
 * editor alone or the full-screen panel is drawn, and last the request noted in Pending is carried
 * out. Pending is handed down by reference through the draw functions, so that cards, editors and
 * log lines are not dropped while a loop is still walking them. Value edits do not wait: DrawAgent
 * picks widgets by the editor's dynamic type and calls its operations on the spot. AttachInspector
 * connects all this to the overlay through three callbacks.
 */
#include "devtools/TessivPanelDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "devtools/CounterAgent.h"
#include "devtools/DropAgent.h"
#include "devtools/InputFieldAgent.h"
#include "devtools/MethodAgent.h"
#include "devtools/SliderAgent.h"
#include "devtools/TessivGUI.h"
#include "devtools/ToggleAgent.h"
#include "devtools/VectorAgent.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/DeveloperOverlay.h"

namespace Tessiv {
namespace {

constexpr size_t TEXT_CAPACITY = 256;

// What the frame's widgets asked for that may drop editors (done once drawing is over).
struct Pending {
    // There is one slot per frame, so a later request replaces an earlier one. The agent is set
    // for Focus and Execute and null otherwise.
    enum class Kind { None, Focus, UnFocus, Execute, ClearLogs } kind = Kind::None;
    Agent* agent = nullptr;
};

ImVec4 ToImGui(const engine::Color& color) {
    return ImVec4(color.r, color.g, color.b, color.a);
}

ImVec4 LevelColor(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return ImVec4(1.0f, 0.45f, 0.40f, 1.0f);
        case engine::LogLevel::Warning:
            return ImVec4(1.0f, 0.85f, 0.35f, 1.0f);
        case engine::LogLevel::Info:
            break;
    }
    // Info breaks out of the switch to here, so a level without its own case gets the same grey.
    return ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
}

// A text box over `text`; true with `typed` filled once an edit is finished.
bool TextBox(const char* id, std::string& text, bool& active, char (&typed)[TEXT_CAPACITY]) {
    char buffer[TEXT_CAPACITY] = {};
    // The buffer starts zeroed and takes at most 255 bytes, so it always ends in a terminator;
    // longer text is shown cut.
    std::strncpy(buffer, text.c_str(), TEXT_CAPACITY - 1);
    ImGui::InputText(id, buffer, TEXT_CAPACITY);
    // The item queries here refer to the last widget drawn, so nothing may be drawn between
    // InputText and them.
    active = ImGui::IsItemActive();
    if (active) text = buffer;  // keeps the typing while the value's display is held back
    if (!ImGui::IsItemDeactivatedAfterEdit()) return false;
    std::memcpy(typed, buffer, TEXT_CAPACITY);
    return true;
}

// Declared ahead because the two functions call each other: DrawMethod draws its parameters
// through DrawAgent, which hands a MethodAgent to DrawMethod.
void DrawAgent(Agent& agent, Pending& pending);

void DrawMethod(MethodAgent& method, Pending& pending) {
    // Only noted here: the method may change the cards that the callers are still walking.
    if (ImGui::Button(method.noon.c_str())) pending = {Pending::Kind::Execute, &method};
    if (!method.description.empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("%s", method.description.c_str());
    }
    ImGui::Indent();
    for (const std::unique_ptr<Agent>& parameter : method.parameterAgents) {
        // The address scopes the widget IDs, so parameters with equal names, or two vectors with
        // their x, y and z boxes, stay apart.
        ImGui::PushID(parameter.get());
        DrawAgent(*parameter, pending);
        ImGui::PopID();
    }
    ImGui::Unindent();
}

// The first matching type wins, and an editor that matches none draws nothing.
void DrawAgent(Agent& agent, Pending& pending) {
    const char* label = agent.noon.c_str();
    char typed[TEXT_CAPACITY] = {};
    if (auto* method = dynamic_cast<MethodAgent*>(&agent)) {
        DrawMethod(*method, pending);
    } else if (auto* toggle = dynamic_cast<ToggleAgent*>(&agent)) {
        // ImGui writes to a copy, so the change reaches the editor only through Switch, which also
        // edits the value.
        bool on = toggle->on;
        if (ImGui::Checkbox(label, &on)) toggle->Switch(on);
    } else if (auto* slider = dynamic_cast<SliderAgent*>(&agent)) {
        const FloatRange range = slider->range;
        // The editor holds a share of the range, the widget shows real units: with 10 to 20, a
        // share of 0.25 shows 12.5, and dragging to 15 gives back 0.5. A reversed range works too,
        // since only the widget's bounds are sorted: for 20 to 10, 15 gives (15 - 20) / (10 - 20)
        // = 0.5.
        float shown = range.min + (range.max - range.min) * slider->slider;
        const bool moved = ImGui::SliderFloat(label, &shown, std::min(range.min, range.max),
                                              std::max(range.min, range.max), "%.3f");
        slider->pointed = ImGui::IsItemActive();
        // Equal ends would divide by zero, so such a slider passes no move on.
        if (moved && range.max != range.min)
            slider->MoveSlider((shown - range.min) / (range.max - range.min));
        ImGui::SameLine();
        ImGui::TextDisabled("%s", slider->currentText.c_str());
    } else if (auto* counter = dynamic_cast<CounterAgent*>(&agent)) {
        if (ImGui::Button(counter->backwardText.c_str())) counter->PressBackward();
        ImGui::SameLine();
        ImGui::Text("%s", counter->currentText.c_str());
        ImGui::SameLine();
        if (ImGui::Button(counter->forwardText.c_str())) counter->PressForward();
        ImGui::SameLine();
        ImGui::TextUnformatted(label);
    } else if (auto* input = dynamic_cast<InputFieldAgent*>(&agent)) {
        if (TextBox(label, input->text, input->selected, typed)) input->Submit(typed);
    } else if (auto* drop = dynamic_cast<DropAgent*>(&agent)) {
        // An index outside the list, such as -1, or 3 with three values, gives an empty preview
        // instead of an out-of-range read.
        const char* preview =
            drop->selectedIndex >= 0 && static_cast<size_t>(drop->selectedIndex) < drop->values.size()
                ? drop->values[static_cast<size_t>(drop->selectedIndex)].c_str()
                : "";
        if (ImGui::BeginCombo(label, preview)) {
            for (size_t i = 0; i < drop->values.size(); ++i) {
                if (ImGui::Selectable(drop->values[i].c_str(), static_cast<int>(i) == drop->selectedIndex))
                    drop->Choose(i);
            }
            // ImGui wants EndCombo only when BeginCombo returned true.
            ImGui::EndCombo();
        }
    } else if (auto* vector = dynamic_cast<VectorAgent*>(&agent)) {
        static const char* const AXES[] = {"x", "y", "z"};
        bool anyActive = false;
        for (size_t axis = 0; axis < static_cast<size_t>(vector->count); ++axis) {
            if (axis > 0) ImGui::SameLine();
            ImGui::SetNextItemWidth(80.0f);
            bool active = false;
            if (TextBox(AXES[axis], vector->inputs[axis], active, typed)) vector->EditComponent(axis, typed);
            anyActive = anyActive || active;
        }
        // Set once all boxes are drawn, so one active box is enough to stop VectorAgent::Tick from
        // overwriting the fields.
        vector->editing = anyActive;
        ImGui::SameLine();
        ImGui::TextUnformatted(label);
    }
}

void DrawCards(TessivGUI& gui, Pending& pending) {
    if (gui.minions.empty())
        ImGui::TextDisabled("No component in the running scenes marks a field or a method.");
    for (const std::unique_ptr<MinionCard>& card : gui.minions) {
        // Two components can share a title; the card's address keeps their headers and fold states
        // separate.
        ImGui::PushID(card.get());
        if (ImGui::CollapsingHeader(card->plainTitle.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const std::unique_ptr<Agent>& agent : card->agents) {
                // Every row has a button labelled "watch", which would clash without an ID of its
                // own.
                ImGui::PushID(agent.get());
                if (ImGui::SmallButton("watch")) pending = {Pending::Kind::Focus, agent.get()};
                ImGui::SameLine();
                DrawAgent(*agent, pending);
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
}

void DrawLogs(TessivGUI& gui, Pending& pending) {
    if (ImGui::Button("Clear")) pending = {Pending::Kind::ClearLogs, nullptr};
    ImGui::BeginChild("tessiv log lines", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    // Read before the new lines are added: the view follows the newest line only if it was already
    // at the bottom, and a reader who scrolled up stays in place.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    for (const LogLine& line : gui.logs) {
        ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(line.level));
        // Drawn unformatted, so a percent sign in a message is not taken for a format code.
        ImGui::TextUnformatted(line.plain.c_str());
        ImGui::PopStyleColor();
    }
    if (atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void Apply(TessivGUI& gui, const Pending& pending) {
    switch (pending.kind) {
        case Pending::Kind::Focus:
            gui.Focus(*pending.agent);
            break;
        case Pending::Kind::UnFocus:
            gui.UnFocus();
            break;
        case Pending::Kind::Execute:
            // The cast holds because Execute is set only in DrawMethod, always with a MethodAgent.
            static_cast<MethodAgent*>(pending.agent)->Execute();
            break;
        case Pending::Kind::ClearLogs:
            gui.ClearLogs();
            break;
        case Pending::Kind::None:
            break;
    }
}

}  // namespace

void DrawTessivPanel(TessivGUI& gui) {
    gui.TakeLogs();
    Pending pending;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    // A watched editor goes first, whatever shown says.
    if (gui.focused != nullptr) {
        Agent& agent = *gui.focused;
        // The pivot makes the position the window's top centre: on a 1280 by 720 screen Focus
        // gives (640, 180) and width 640, so the window spans x 320 to 960.
        ImGui::SetNextWindowPos(ImVec2(agent.position.x, agent.position.y), ImGuiCond_Always,
                                ImVec2(0.5f, 0.0f));
        // A height of zero lets ImGui fit the window to its content.
        ImGui::SetNextWindowSize(ImVec2(agent.width, 0.0f), ImGuiCond_Always);
        ImGui::Begin("Watching##tessiv", nullptr, fixed | ImGuiWindowFlags_AlwaysAutoResize);
        DrawAgent(agent, pending);
        if (ImGui::Button("Back to the panel")) pending = {Pending::Kind::UnFocus, nullptr};
        ImGui::End();
    } else if (gui.shown) {
        // Stretched over the screen, in front of everything else.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(display, ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(gui.settings.back.a);
        ImGui::Begin("Inspector (F2)", nullptr, fixed);
        ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(gui.agentsButtonColor));
        // The tabs act at once, not through Pending: no list is being walked yet, and agentsOpen
        // is read further down.
        if (ImGui::Button("Fields and methods")) gui.OpenAgents();
        ImGui::PopStyleColor();
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Button, ToImGui(gui.logsButtonColor));
        if (ImGui::Button("Console")) gui.OpenLogs();
        ImGui::PopStyleColor();
        ImGui::Separator();
        if (gui.agentsOpen) {
            DrawCards(gui, pending);
        } else {
            DrawLogs(gui, pending);
        }
        ImGui::End();
    }
    // Must stay last: after this the agent reference and the editors drawn above may be gone.
    Apply(gui, pending);
}

TessivGUI& AttachInspector(engine::World& world, engine::DeveloperOverlay& overlay) {
    engine::SceneObject& object = world.CreateObject("Tessiv");
    TessivGUI& gui = object.AddComponent<TessivGUI>();
    // Each callback keeps its own copy of the Ref and tests it before use; a plain reference would
    // dangle if the component went before the overlay.
    const engine::Ref<TessivGUI> panel(gui);
    overlay.SetSecondPanel(
        engine::OverlayPanel{[panel] {
                                 if (panel) panel->Toggle();
                             },
                             [panel] { return panel && (panel->shown || panel->focused != nullptr); },
                             [panel] {
                                 if (panel) DrawTessivPanel(*panel);
                             }});
    return gui;
}

}  // namespace Tessiv

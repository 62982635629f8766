/*
 * Draws the developer panel with Dear ImGui and, through it, holds, scales and single-steps the
 * game clock. Each frame PrepareStep runs before the world steps and Draw after it: the first sets
 * the time scale for the step, the second records the frame time and puts a paused clock back to
 * 0. The panel's buttons only change members or the Time object, so a requested step takes effect
 * at the next PrepareStep. Events go through ProcessEvent first, which tells the caller which ones
 * to keep from the game.
 */
#include "engine/render/DeveloperOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/DeveloperCounters.h"

namespace engine {
namespace {

constexpr float TARGET_FRAME_MS = 1000.0f / 60.0f;
// Twice the budget, so the 60 fps line sits at half height; a frame longer than 33.3 ms is drawn
// at the top edge.
constexpr float GRAPH_TOP_MS = 2.0f * TARGET_FRAME_MS;

ImVec4 LevelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return ImVec4(1.0f, 0.45f, 0.40f, 1.0f);
        case LogLevel::Warning:
            return ImVec4(1.0f, 0.85f, 0.35f, 1.0f);
        case LogLevel::Info:
            break;
    }
    return ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
}

void FrameGraph(const FrameTimeHistory& history) {
    // Newest at the right edge; the graph fills in from there after a start.
    float samples[FrameTimeHistory::CAPACITY] = {};
    // With 3 samples kept, 237 slots stay at zero and the samples land in slots 237 to 239.
    const size_t empty = FrameTimeHistory::CAPACITY - history.Count();
    for (size_t i = 0; i < history.Count(); ++i) samples[empty + i] = history.At(i);
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PlotLines("##frames", samples, static_cast<int>(FrameTimeHistory::CAPACITY), 0, nullptr, 0.0f,
                     GRAPH_TOP_MS, ImVec2(width, 60.0f));
    // The 60 fps budget line across the graph.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // Screen y grows downwards, so the height is taken off the bottom edge; the ratio here is 0.5.
    const float y = max.y - (max.y - min.y) * (TARGET_FRAME_MS / GRAPH_TOP_MS);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), IM_COL32(255, 90, 80, 200), 1.0f);
    ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + 4.0f, y - ImGui::GetTextLineHeight()),
                                        IM_COL32(255, 120, 110, 230), "16.7 ms");
}

}  // namespace

// The backends go before the context they are attached to, and the GL context must still be
// current for the first call.
DeveloperOverlay::~DeveloperOverlay() {
    if (!m_initialized) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DeveloperOverlay::Initialize(Window& window) {
    if (m_initialized) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeHandle()), window.GlContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("Developer overlay could not start");
        ImGui::DestroyContext();
        return false;
    }
    // Set only once both backends run, because the destructor, ProcessEvent and Draw use it to
    // decide whether ImGui may be called.
    m_initialized = true;
    return true;
}

bool DeveloperOverlay::ProcessEvent(const void* nativeEvent) {
    if (nativeEvent == nullptr) return false;
    const SDL_Event& event = *static_cast<const SDL_Event*>(nativeEvent);
    // Both hotkeys are handled before the visibility check, or a hidden panel could not be opened
    // again. Key repeats are ignored, so holding F1 toggles once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        m_visible = !m_visible;
        return true;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F2 && event.key.repeat == 0 &&
        m_second.toggle) {
        m_second.toggle();
        return true;
    }
    if (!m_initialized || (!m_visible && !SecondPanelVisible())) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // ImGui has now seen the event either way; the caller loses it only if ImGui wants that kind
    // of input, so clicks beside the panel still reach the game.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DeveloperOverlay::SetPaused(Time& time, bool paused) {
    // Without this return, pausing twice would save the paused scale of 0 as the one to resume
    // with.
    if (paused == m_paused) return;
    m_paused = paused;
    m_stepPending = false;
    if (paused) {
        m_resumeScale = time.TimeScale();
        time.SetTimeScale(0.0);
    } else {
        time.SetTimeScale(m_resumeScale);
    }
}

double DeveloperOverlay::PrepareStep(Time& time, double realDeltaTime) {
    if (!m_paused) return realDeltaTime;
    if (m_stepPending) {
        // One physics step of game time, whatever the frame's length and the chosen scale.
        m_stepPending = false;
        // The scale is 1 for this frame so that the step length is not shrunk or stretched; Draw
        // sets it back to 0 afterwards.
        time.SetTimeScale(1.0);
        return time.PhysicsStepLength();
    }
    // Written on each paused frame, so a scale set elsewhere in the meantime does not start the
    // clock again.
    time.SetTimeScale(0.0);
    return realDeltaTime;
}

void DeveloperOverlay::Draw(Time& time, const OverlayFigures& figures) {
    m_history.Push(static_cast<float>(figures.frameMilliseconds));
    if (m_paused) time.SetTimeScale(0.0);  // a single step's scale lasts one frame
    // Asked once, so the early return and the drawing below act on the same answer. The history
    // and the clock are already dealt with by then, even when nothing is shown.
    const bool second = SecondPanelVisible();
    if (!m_initialized || (!m_visible && !second)) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (m_visible) DrawPanel(time, figures);
    if (second && m_second.draw) m_second.draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DeveloperOverlay::DrawPanel(Time& time, const OverlayFigures& figures) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Docked along the bottom edge, clear of the game's title and top bar.
    ImGui::SetNextWindowPos(ImVec2(0.0f, display.y), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    // Equal minimum and maximum widths pin the panel to the full display width, while its height
    // follows the content up to 55% of the display, 594 of 1080 pixels.
    ImGui::SetNextWindowSizeConstraints(ImVec2(display.x, 0.0f), ImVec2(display.x, display.y * 0.55f));
    ImGui::SetNextWindowBgAlpha(0.78f);
    ImGui::Begin("Developer (F1)", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings);

    const float average = m_history.Average();
    ImGui::Text("%.1f fps   %.2f ms   worst %.2f ms", average > 0.0f ? 1000.0f / average : 0.0f,
                figures.frameMilliseconds, m_history.Max());
    FrameGraph(m_history);

    if (ImGui::BeginTable("figures", 4, ImGuiTableFlags_SizingStretchSame)) {
        auto cell = [](const char* label, long long value) {
            ImGui::TableNextColumn();
            ImGui::TextDisabled("%s", label);
            ImGui::SameLine();
            ImGui::Text("%lld", value);
        };
        cell("Draws", figures.render.drawCalls);
        cell("Triangles", static_cast<long long>(figures.render.triangles));
        cell("Programs", figures.render.programBinds);
        if (figures.physicsBodies >= 0) {
            cell("Bodies", figures.physicsBodies);
        } else {
            ImGui::TableNextColumn();
            ImGui::TextDisabled("Bodies -");
        }
        for (const DeveloperCounters::Entry& counter : DeveloperCounters::All()) {
            // A counter registered with an empty callback shows 0, since calling an empty
            // std::function throws.
            cell(counter.name.c_str(), counter.read ? counter.read() : 0);
        }
        ImGui::EndTable();
    }

    if (ImGui::CollapsingHeader("Time", ImGuiTreeNodeFlags_DefaultOpen)) {
        // While paused the live scale is 0, so the slider shows and edits the scale that Resume
        // will restore.
        float scale = static_cast<float>(m_paused ? m_resumeScale : time.TimeScale());
        ImGui::SetNextItemWidth(display.x * 0.45f);
        if (ImGui::SliderFloat("Time scale", &scale, 0.0f, 4.0f, "%.2f")) {
            if (m_paused) {
                m_resumeScale = scale;
            } else {
                time.SetTimeScale(scale);
            }
        }
        ImGui::SameLine();
        if (ImGui::Button(m_paused ? "Resume" : "Pause")) SetPaused(time, !m_paused);
        ImGui::SameLine();
        ImGui::BeginDisabled(!m_paused);
        if (ImGui::Button("Step")) RequestSingleStep();
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::Checkbox("Physics view", &m_physicsDebugView);
    }

    if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        const char* levels[] = {"Info and up", "Warnings and errors", "Errors only"};
        ImGui::SetNextItemWidth(display.x * 0.45f);
        ImGui::Combo("Show", &m_logFilter, levels, IM_ARRAYSIZE(levels));
        ImGui::SameLine();
        if (ImGui::Button("Clear")) m_console.Clear();
        ImGui::BeginChild("log lines", ImVec2(0.0f, ImGui::GetTextLineHeightWithSpacing() * 6.0f), true,
                          ImGuiWindowFlags_HorizontalScrollbar);
        // Read before the lines are added, while the scroll range is still the one the user last
        // saw.
        const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
        // The combo's index is cast straight to LogLevel, so the entries of levels must stay in
        // the enum's numeric order.
        m_console.ForEach(static_cast<LogLevel>(m_logFilter), [](LogLevel level, const std::string& text) {
            ImGui::PushStyleColor(ImGuiCol_Text, LevelColor(level));
            ImGui::TextUnformatted(text.c_str());
            ImGui::PopStyleColor();
        });
        if (atBottom) ImGui::SetScrollHereY(1.0f);  // follow new lines unless scrolled back
        ImGui::EndChild();
    }
    // ImGui needs End after Begin even when the panel is collapsed, unlike EndTable, which is
    // called only if BeginTable returned true.
    ImGui::End();
}

}  // namespace engine

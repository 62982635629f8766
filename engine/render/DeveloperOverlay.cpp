#include "engine/render/DeveloperOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/Log.h"
#include "engine/platform/Window.h"

namespace engine {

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
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("Developer overlay could not start");
        ImGui::DestroyContext();
        return false;
    }
    m_initialized = true;
    return true;
}

bool DeveloperOverlay::ProcessEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        m_visible = !m_visible;
        return true;
    }
    if (!m_initialized || !m_visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    return ImGui::GetIO().WantCaptureMouse || ImGui::GetIO().WantCaptureKeyboard;
}

void DeveloperOverlay::Draw(const OverlayFigures& figures) {
    if (!m_initialized || !m_visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("Developer", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Text("FPS          %.1f", figures.framesPerSecond);
    ImGui::Text("Frame time   %.2f ms", figures.frameMilliseconds);
    ImGui::Text("Draw calls   %d", figures.drawCalls);
    ImGui::Text("Triangles    %lld", figures.triangles);
    if (figures.physicsBodies >= 0) {
        ImGui::Text("Bodies       %d", figures.physicsBodies);
    } else {
        ImGui::TextDisabled("Bodies       (no physics)");
    }
    ImGui::TextDisabled("F1 hides this panel");
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine

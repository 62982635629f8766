/*
 * Runs the demo world without a renderer, off-screen into a PNG, or in an interactive window. The
 * first two advance with StepFixed, so their game time does not depend on the machine's speed,
 * while the window loop steps by measured time. Both drawn runs create the window first, since
 * rendering needs its OpenGL context, then the world, and initialise the overlay after that. In
 * the headless and window loops, quit requests meet in Application's quit flag, which is checked
 * before a frame is stepped.
 */
#include "app/DemoRuns.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/DemoWorld.h"
#include "app/GameControllers.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/DeveloperOverlay.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace freefall {
namespace {

// A volatile sig_atomic_t is a type the language lets a signal handler write. The handler does
// nothing more; the loop in RunHeadless turns the flag into a quit request.
volatile std::sig_atomic_t s_interrupted = 0;
void OnInterrupt(int) {
    s_interrupted = 1;
}

// Reads demo.sphere without a null check, so `demo` must hold the engine demo, the scene
// DemoWorld::Create builds by default.
void PrintSummary(const char* mode, const DemoWorld& demo) {
    const engine::Time& time = demo.world->GetTime();
    const engine::Vector3 sphere = demo.sphere->GetTransform().Position();
    std::printf(
        "freefall %s: %llu frames, %.2f game seconds, sphere at (%.2f, %.2f, %.2f), %d physics bodies\n",
        mode, static_cast<unsigned long long>(time.FrameCount()), time.GameTime(), sphere.x, sphere.y,
        sphere.z, demo.PhysicsBodies());
    std::fflush(stdout);
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    DemoWorld demo = DemoWorld::Create(options.seed, true);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // With options.frames at 0 there is no limit, and the loop ends only on a quit request, such
    // as the one SIGINT leads to.
    for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (s_interrupted) engine::Application::RequestQuit();
        if (engine::Application::IsQuitRequested()) break;
        demo.world->StepFixed(1);
    }
    PrintSummary("headless", demo);
    return 0;
}

namespace {

// The overlay's physics debug view, drawn by the renderer while it is switched on.
void ShowPhysicsLinesWhenAsked(DemoWorld& demo, const engine::DeveloperOverlay& overlay) {
    engine::PhysicsSystem* physics = demo.world->GetSystem<engine::PhysicsSystem>();
    if (physics == nullptr) return;
    // The renderer keeps this provider, so the physics system and the overlay must exist whenever
    // it is called. The switch is read at each call, so the view can be turned on and off without
    // setting the provider again.
    demo.renderer->SetDebugLineProvider([physics, &overlay](std::vector<engine::DebugLine>& lines) {
        if (overlay.PhysicsDebugView()) engine::PhysicsDebugLines::Collect(*physics, lines);
    });
}

}  // namespace

int RunScreenshot(const AppOptions& options, const std::string& path) {
    // Has to come before Window::Create, which uses the video driver chosen here.
    engine::Window::UseOffscreenDriverIfNoDisplay();
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = true;
    // Nobody watches the hidden window, so waiting for the display's refresh would only slow the
    // frames down.
    windowOptions.vsync = false;
    windowOptions.offscreenFallback = true;
    auto window = engine::Window::Create(windowOptions);
    if (!window) {
        std::fprintf(stderr, "freefall: no OpenGL context could be created, so no screenshot was taken\n");
        return 1;
    }
    // The off-screen target has exactly the asked size, whatever the window got.
    engine::Screen::SetSize(options.width, options.height);
    engine::DeveloperOverlay overlay;  // made first, so its console holds the start-up lines
    DemoWorld demo = DemoWorld::Create(options.seed, false);
    // Set before the first step, so that the pixels read back at the end have the size PngWriter
    // is told.
    demo.renderer->SetOffscreenSize(options.width, options.height);
    if (options.overlay) {
        overlay.Initialize(*window);
        overlay.SetVisible(true);
        ShowPhysicsLinesWhenAsked(demo, overlay);
    }
    // Zero takes the default here, unlike in RunHeadless, where it means no limit.
    const int frames = options.frames > 0 ? options.frames : 60;
    for (int frame = 0; frame < frames; ++frame) {
        demo.world->StepFixed(1);
        if (options.overlay) {
            // The frame time shown is the fixed step in milliseconds, not a measurement, so this
            // figure does not vary with the speed of the machine.
            overlay.Draw(demo.world->GetTime(),
                         engine::OverlayFigures{demo.world->GetTime().DeltaTime() * 1000.0,
                                                demo.renderer->Stats(), demo.PhysicsBodies()});
        }
    }
    if (!demo.renderer->IsReady()) {
        std::fprintf(stderr, "freefall: the renderer did not start, so no screenshot was taken\n");
        return 1;
    }
    const engine::RenderStats& stats = demo.renderer->Stats();
    if (!engine::PngWriter::Write(path, options.width, options.height, demo.renderer->ReadPixels())) return 1;
    std::printf("freefall: wrote %s (%dx%d, %d frames, %d draw calls, %lld triangles, video driver %s)\n",
                path.c_str(), options.width, options.height, frames, stats.drawCalls,
                static_cast<long long>(stats.triangles), window->VideoDriver().c_str());
    std::fflush(stdout);
    return 0;
}

int RunWindowed(const AppOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = options.vsync;
    auto window = engine::Window::Create(windowOptions);
    if (!window) {
        std::fprintf(stderr, "freefall: could not open a window; try --screenshot FILE or --headless\n");
        return 1;
    }
    DemoWorld demo = DemoWorld::Create(options.seed, false, engine::Application::IsDeveloperBuild());
    engine::World& world = *demo.world;
    // Application and the world's Time each take a target rate, so both are set. The wait at the
    // end of the loop reads Application's.
    engine::Application::SetTargetFrameRate(options.targetFrameRate);
    world.GetTime().SetTargetFrameRate(options.targetFrameRate);

    // The app drains SDL's queue itself and hands every event to the input source.
    auto source = std::make_unique<engine::SdlInputSource>(window->Handle());
    // Taken before the move below hands ownership to the input system, because the event loop
    // still has to feed the source.
    engine::SdlInputSource* input = source.get();
    engine::InputSystem::Of(world).SetPlatformSource(std::move(source));

    GameControllers controllers;  // haptic pulses rumble the controllers it keeps open
    engine::DeveloperOverlay overlay;
    overlay.Initialize(*window);
    overlay.SetVisible(options.overlay);
    ShowPhysicsLinesWhenAsked(demo, overlay);

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    int framesRun = 0;
    bool running = true;
    while (running) {
        // The controllers see each event first, even one the overlay then takes. What the overlay
        // takes reaches neither the Escape check nor the game's input.
        running = window->PollEvents([&](const SDL_Event& event) {
            controllers.HandleEvent(event);
            if (overlay.ProcessEvent(&event)) return;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
                engine::Application::RequestQuit();
            input->HandleEvent(event);
        });
        if (engine::Application::IsQuitRequested()) running = false;
        if (!running) break;
        if (engine::Application::IsPaused()) {
            // Hidden or minimised: the game's clock stands still until the window comes back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Keeps the pause out of the next dt; otherwise ten seconds minimised would reach the
            // first step afterwards as a dt of 10.
            last = Clock::now();
            continue;
        }

        const Clock::time_point now = Clock::now();
        // Spans the whole previous turn, with its drawing, swap and sleep, so game time can follow
        // the wall clock.
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        window->UpdateScreen();
        // The world gets the step the overlay makes of dt, while the overlay's frame time below
        // still shows the measured dt.
        world.Step(overlay.PrepareStep(world.GetTime(), dt));

        overlay.Draw(world.GetTime(),
                     engine::OverlayFigures{dt * 1000.0, demo.renderer->Stats(), demo.PhysicsBodies()});
        window->SwapBuffers();

        const int target = engine::Application::TargetFrameRate();
        if (target > 0) {
            // The deadline counts from the start of the turn, so work already done shortens the
            // wait: at a target of 50 a turn has 20 ms, and 12 ms of work leave 8 ms of sleep.
            // After a turn that ran over, the deadline has passed and there is no wait.
            const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(frameEnd);
        }
        // Paused turns leave through the `continue` above and are not counted. At 0 the limit is
        // off.
        if (options.frames > 0 && ++framesRun >= options.frames) break;
    }
    // The loop can also end through the window or the frame limit, so this sets the quit flag in
    // those cases too.
    engine::Application::RequestQuit();
    return 0;
}

}  // namespace freefall

/*
 * Runs the program in one of four ways: stepping a world without a window, playing a series of
 * levels with the bot or from a recording, saving one picture, or playing in a window. Each
 * function builds its own world from AppOptions, drives it frame by frame and returns the process
 * exit code. The headless and levels loops share a flag that the signal handler sets, which they
 * turn into a quit request between two frames. A levels run can write its input, level jumps and
 * result to a file, and a replay feeds them back at the same frames and compares the outcome.
 */
#include "app/AppRuns.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/AppStartup.h"
#include "app/AppWorld.h"
#include "app/AttemptWatcher.h"
#include "app/GameWorld.h"
#include "app/LevelsRun.h"
#include "app/RunRecordingReader.h"
#include "app/RunRecordingWriter.h"
#include "app/WindowEventRouter.h"
#include "devtools/TessivGUI.h"
#include "devtools/TessivPanelDrawer.h"
#include "devtools/bot/AutoplayBot.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PoolStats.h"
#include "engine/WorldStateHash.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/Window.h"
#include "engine/render/DeveloperOverlay.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace freefall {
namespace {

using Clock = std::chrono::steady_clock;

// The type the language lets a signal handler write. It is never reset, so one Ctrl-C ends the run
// for good.
volatile std::sig_atomic_t s_interrupted = 0;
// Does nothing but set the flag, since very few calls are allowed inside a signal handler. The
// loops read it before each step, so a frame in progress is completed first.
void OnInterrupt(int) {
    s_interrupted = 1;
}

// Flushes so the line arrives at once when the output goes to a pipe or file, where stdout is
// buffered.
void PrintSummary(const char* mode, const AppWorld& run) {
    std::printf("freefall %s: %s\n", mode, run.Summary().c_str());
    std::fflush(stdout);
}

void LogDrivers(const std::string& video, const AppWorld& app) {
    engine::Log::Info("Drivers: video {0}, audio {1}", video.empty() ? "none" : video,
                      app.AudioBackendName());
}

// Failures the player must see: one plain line on stderr, and the same in the log file.
int Fail(const std::string& message) {
    // Returns 1 so that callers can write return Fail(...); that is the "run failed" code of the
    // help text.
    std::fprintf(stderr, "freefall: %s\n", message.c_str());
    engine::Log::WriteToFile("[error] " + message);
    return 1;
}

// Real time, measured with the steady clock, not game time.
constexpr double PROGRESS_SECONDS = 5.0;

// The most objects each pool had out at once, for the soak script. A levels run keeps its
// standard output to the table, summary and fingerprint, so its report goes to stderr.
void PrintPoolReport(std::FILE* to) {
    for (const std::string& line : engine::PoolStats::Lines()) std::fprintf(to, "%s\n", line.c_str());
    std::fflush(to);
}

}  // namespace

// Steps the world as fast as the machine allows, always with the fixed step, so game time does not
// depend on speed. Ending by frame count, by Ctrl-C or by the game's own quit request all lead to
// the same summary and return 0.
int RunHeadless(const AppOptions& options) {
    const std::unique_ptr<AppWorld> run = AppWorld::Create(options, true);
    AppWorld& app = *run;
    LogDrivers("none (headless)", app);
    // Set after the world is built, so these handlers replace any that were installed while it was
    // made.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const bool endless = options.frames == 0;
    if (endless) {
        std::printf(
            "freefall --headless: stepping the %s world with a fixed %.4f s step, as fast as it goes, "
            "until Ctrl-C (--frames N stops after N frames); progress every %.0f s\n",
            options.IsDemo() ? "demo" : "game", app.world->Options().fixedDeltaTime, PROGRESS_SECONDS);
        std::fflush(stdout);
    }
    Clock::time_point nextProgress = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(PROGRESS_SECONDS));
    // A long long, because an endless run has no cap: at 100,000 frames a second an int would
    // overflow after about six hours.
    for (long long frame = 0; endless || frame < options.frames; ++frame) {
        // The signal becomes an ordinary quit request, so the next line is the single exit for
        // both the user and the game.
        if (s_interrupted) engine::Application::RequestQuit();
        if (engine::Application::IsQuitRequested()) break;
        app.world->StepFixed(1);
        // Looks at the clock only on every 64th frame, which keeps the time call out of most
        // steps.
        if (endless && (frame & 63) == 0 && Clock::now() >= nextProgress) {
            std::printf("freefall --headless: so far %s\n", app.Summary().c_str());
            std::fflush(stdout);
            // Adds to the planned time, not to the current one, so reports do not drift: one
            // printed at 5.2 s is still followed by one due at 10 s.
            nextProgress +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PROGRESS_SECONDS));
        }
    }
    PrintSummary("headless", app);
    PrintPoolReport(stdout);
    return 0;
}

namespace {

// A flag given beside --replay-input that the recording was not made with; empty when all agree.
std::string Disagreement(const AppOptions& options, const RunRecordingHeader& recorded) {
    // Returns the first mismatch only, and with the recorded value rather than the given one:
    // --seed 5 against a recording made with 7 gives "--seed 7", which RunLevels puts into its
    // advice.
    const AppOptions::ReplayChecks& given = options.replayChecks;
    // RunLevels writes an unset level as 1 into the header, so 0 is mapped the same way before
    // comparing.
    const int level = options.level > 0 ? options.level : 1;
    if (given.seed && options.seed != recorded.seed) return fmt::format("--seed {}", recorded.seed);
    if (given.level && level != recorded.level) return fmt::format("--level {}", recorded.level);
    if (given.levels && options.levels != recorded.levels) return fmt::format("--levels {}", recorded.levels);
    if (given.attempts && options.attempts != recorded.attempts)
        return fmt::format("--attempts {}", recorded.attempts);
    // Compared exactly, with no tolerance: a skill of 0.7 does not agree with one of 0.70001.
    if (given.skill && options.botSkill != recorded.skill)
        return fmt::format("--bot-skill {}", recorded.skill);
    return {};
}

// Tells how a replay ended against its recording; empty when it ended the same.
std::string Divergence(const RunRecordingReader& recording, const RunTable& table, uint64_t fingerprint) {
    // The table is compared before the fingerprint because a differing line shows where the runs
    // parted, while the fingerprint only shows that they did.
    const std::vector<std::string>& recorded = recording.TableLines();
    const std::vector<std::string>& replayed = table.Lines();
    for (size_t i = 0; i < std::max(recorded.size(), replayed.size()); ++i) {
        const std::string was = i < recorded.size() ? recorded[i] : "(no line)";
        const std::string is = i < replayed.size() ? replayed[i] : "(no line)";
        if (was != is)
            return fmt::format("table line {} differs: recorded '{}', replayed '{}'", i + 1, was, is);
    }
    if (fingerprint != recording.Fingerprint())
        return fmt::format("the fingerprint differs: recorded {:016x}, replayed {:016x}",
                           recording.Fingerprint(), fingerprint);
    return {};
}

}  // namespace

// Plays a recording or a fresh bot run through the same loop. The two differ in where the input
// comes from, who makes the level jumps and what ends the loop; stepping, watching and the table
// are shared, so that their results can be compared. Standard output carries the table, summary
// and fingerprint, and stopping messages go to stderr.
int RunLevels(const AppOptions& options) {
    // Subtracted at the end, so errors logged before this run are not held against it.
    const uint64_t errorsBefore = engine::Log::ErrorLines();
    RunRecordingHeader start;
    RunRecordingReader replay;
    if (options.IsReplay()) {
        // Returns 2 and not 1, as the help promises for a replay that could not be read.
        if (!replay.Open(options.replayInput)) {
            std::fprintf(stderr, "freefall: the replay cannot start: %s\n", replay.Problem().c_str());
            engine::Log::WriteToFile("[error] the replay cannot start: " + replay.Problem());
            return 2;
        }
        // From here on the recording's values count and the flags do not; the flags are only
        // checked for agreement.
        start = replay.Header();
        if (const std::string made = Disagreement(options, start); !made.empty()) {
            std::fprintf(stderr, "freefall: %s was recorded with %s; leave the flag out or give that value\n",
                         options.replayInput.c_str(), made.c_str());
            return 2;
        }
    } else {
        // A fresh run fills the same header, so the code below reads start whichever way it was
        // made.
        start.seed = options.seed;
        start.level = options.level > 0 ? options.level : 1;
        start.levels = options.levels;
        start.attempts = options.attempts;
        start.skill = options.botSkill;
        start.attemptCapSeconds = options.attemptCapSeconds;
    }
    // Stays closed without --record-input, yet the loop calls Jump and Events on it regardless, so
    // those calls have to be harmless on a closed recorder.
    RunRecordingWriter recorder;
    if (!options.recordInput.empty() && !recorder.Open(options.recordInput, start))
        return Fail(recorder.Problem());

    GameWorld game = GameWorld::Create(start.seed, true, false, GameStartOptions{.level = start.level});
    LogDrivers("none (headless)", game);
    // A replay keeps the bot's object, idle, so its world holds what the recorded one held.
    AutoplayBot& bot = game.AddBot(start.skill, start.seed);
    // Non-null exactly when this is a replay; the loop uses it as that test. The input system owns
    // the source after the move, so the pointer is valid only while that source stays installed.
    engine::ReplayInputSource* feed = nullptr;
    if (options.IsReplay()) {
        // Keeps the bot from adding touches of its own to the recorded ones.
        bot.SetEnabled(false);
        auto source = std::make_unique<engine::ReplayInputSource>();
        feed = source.get();
        engine::InputSystem::Of(*game.world).SetPlatformSource(std::move(source));
    }
    engine::World& world = *game.world;
    // Declared before the run that is handed its attempts, so it is destroyed after it.
    AttemptWatcher watcher;
    const LevelsRun::Plan plan{start.level, start.levels, start.attempts, start.attemptCapSeconds};
    LevelsRun run(game, watcher.Attempts(), plan, [&](int32_t level) {
        if (options.IsReplay()) return;  // the recorded jumps are played back at their frames
        // Notes the frame just stepped. A jump made after frame 100 is stored with 100, and the
        // replay makes it after its own frame 100, before frame 101 is stepped.
        recorder.Jump(world.GetTime().FrameCount(), level);
        // A failed jump is logged as an error, so it also turns the exit code into 2 through the
        // error count below.
        if (!game.JumpToLevel(level))
            engine::Log::Error("Levels run: no game controller to jump to level {0}", level);
    });
    // The lines are kept only when something will use them: the recorder's Finish or the
    // comparison with a recording.
    if (recorder.IsOpen() || feed != nullptr) run.KeepTableLines();
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    std::printf("%s\n", RunTable::Header().c_str());
    std::fflush(stdout);
    std::string printed;
    printed.reserve(1024);
    // Index of the first jump not yet replayed. It only moves forward, so the recorded jumps must
    // be in frame order.
    size_t nextJump = 0;
    bool replayFailed = false;
    const Clock::time_point wallStart = Clock::now();
    for (;;) {
        const uint64_t frame = world.GetTime().FrameCount();
        // A replay stops at the recorded end frame even if its own table says otherwise; a
        // difference then shows up in the comparison instead of prolonging the run.
        if (feed != nullptr ? frame >= replay.EndFrame() : run.Done()) break;
        if (s_interrupted) engine::Application::RequestQuit();
        if (engine::Application::IsQuitRequested()) break;
        // Asks for frame + 1 because the counter still shows the last finished frame: at 99, the
        // events of frame 100 are loaded before the step that makes it 100. The recorder numbers
        // events after the step, so both sides agree.
        if (feed != nullptr && !replay.ReadFrame(frame + 1, feed->NextFrame())) {
            replayFailed = true;
            break;
        }
        // The order after the step matters: the watcher looks at the new state, the events of this
        // frame are recorded, and only then may AfterFrame end an attempt and jump to another
        // level.
        world.StepFixed(1);
        watcher.Look(game);
        recorder.Events(world.GetTime().FrameCount(), engine::InputSystem::Of(world).FrameEvents());
        run.AfterFrame(printed);
        // Placed after AfterFrame, the point where the live run jumps. Several jumps may fall on
        // one frame, hence a loop.
        for (; feed != nullptr && nextJump < replay.Jumps().size() &&
               replay.Jumps()[nextJump].frame <= world.GetTime().FrameCount();
             ++nextJump) {
            game.JumpToLevel(replay.Jumps()[nextJump].level);
        }
        // Lines appear as soon as they are ready, and clear() keeps the reserved memory for the
        // next ones.
        if (!printed.empty()) {
            std::fputs(printed.c_str(), stdout);
            std::fflush(stdout);
            printed.clear();
        }
    }
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // A replay counts as interrupted when it stopped short of the end frame without a read error:
    // stopped at frame 3200 of 5000, it has nothing complete to compare.
    const bool interrupted =
        feed != nullptr ? !replayFailed && world.GetTime().FrameCount() < replay.EndFrame() : !run.Done();
    if (interrupted)
        std::fprintf(stderr, "freefall: stopped after %d of %d levels\n", run.Table().LevelsDone(),
                     plan.levels);
    // Taken once the last frame is done, and used three times: printed, stored by the recorder and
    // compared with the recording.
    const uint64_t fingerprint = engine::WorldStateHash(world);
    const uint64_t errors = engine::Log::ErrorLines() - errorsBefore;
    std::printf("%s\n", run.Table().Summary(world.GetTime().GameTime(), wallSeconds, errors).c_str());
    std::fputs(run.Table().LevelTotalsLines().c_str(), stdout);
    std::printf("fingerprint %016llx\n", static_cast<unsigned long long>(fingerprint));
    std::fflush(stdout);

    // Capped attempts are the ones that hit the time limit without ending. An interruption alone
    // is not a failure.
    bool failed = errors > 0 || run.Table().Count(RunTable::Result::Capped) > 0;
    // Finish stores the final frame, the table lines and the fingerprint, which a later replay
    // reads as its end and its expected result. An interrupted run is finished too, at the frame
    // it reached.
    if (recorder.IsOpen() &&
        !recorder.Finish(world.GetTime().FrameCount(), run.Table().Lines(), fingerprint)) {
        std::fprintf(stderr, "freefall: %s\n", recorder.Problem().c_str());
        failed = true;
    }
    if (feed != nullptr) {
        // Three outcomes: a read error is always reported, an interrupted replay is not compared
        // and prints no verdict, and a complete one goes to Divergence.
        const std::string differs = replayFailed  ? "the recording cannot be read on: " + replay.Problem()
                                    : interrupted ? std::string()
                                                  : Divergence(replay, run.Table(), fingerprint);
        if (!differs.empty()) {
            std::printf("replay diverged: %s\n", differs.c_str());
            engine::Log::WriteToFile("[error] the replay diverged: " + differs);
            failed = true;
        } else if (!interrupted) {
            std::printf("replay matches its recording\n");
        }
    }
    std::fflush(stdout);
    PrintPoolReport(stderr);
    return failed ? 2 : 0;
}

namespace {

// The overlay's physics debug view, drawn by the renderer while it is switched on.
void ShowPhysicsLinesWhenAsked(AppWorld& app, const engine::DeveloperOverlay& overlay) {
    // The provider keeps the physics pointer and a reference to the overlay, so no frame may be
    // rendered once either is gone. A world without a physics system gets no provider.
    engine::PhysicsSystem* physics = app.world->GetSystem<engine::PhysicsSystem>();
    if (physics == nullptr) return;
    app.renderer->SetDebugLineProvider([physics, &overlay](std::vector<engine::DebugLine>& lines) {
        // Asked on every call, so switching the view on or off needs no new provider.
        if (overlay.PhysicsDebugView()) engine::PhysicsDebugLines::Collect(*physics, lines);
    });
}

}  // namespace

// Renders a number of fixed steps into an off-screen target of the asked size and writes the last
// frame as a PNG. Problems with the folder, window, renderer or file all end through Fail with
// code 1.
int RunScreenshot(const AppOptions& options, const std::string& path) {
    // Said before rendering: a missing folder is the usual mistake.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Selects the overload that reports through the code instead of throwing. A bare file name has
    // an empty parent folder, which means the current one and skips the test.
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return Fail(fmt::format("cannot save the screenshot '{}': the folder '{}' does not exist", path,
                                folder.string()));
    // Comes before Window::Create, so that the choice is in place when the window is made.
    engine::Window::UseOffscreenDriverIfNoDisplay();
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = true;
    // Nobody watches the hidden window, so there is no reason to wait for a display's refresh
    // between frames.
    windowOptions.vsync = false;
    windowOptions.offscreenFallback = true;
    std::string windowError;
    auto window = engine::Window::Create(windowOptions, &windowError);
    if (!window) return Fail(windowError + "; no screenshot was taken");
    // The off-screen target has exactly the asked size, whatever the window got.
    engine::Screen::SetSize(options.width, options.height);
    engine::DeveloperOverlay overlay;  // made first, so its console holds the start-up lines
    const std::unique_ptr<AppWorld> run = AppWorld::Create(options, false);
    AppWorld& app = *run;
    LogDrivers(window->VideoDriver(), app);
    // Must be the same size that PngWriter is given below, since the pixels read back are
    // interpreted with that width and height.
    app.renderer->SetOffscreenSize(options.width, options.height);
    const bool inspector = options.inspector && engine::Application::IsDeveloperBuild();
    // The inspector lives in the overlay, so it needs the overlay initialised even without
    // --overlay; SetVisible then keeps the rest hidden.
    if (options.overlay || inspector) {
        overlay.Initialize(*window);
        overlay.SetVisible(options.overlay);
        ShowPhysicsLinesWhenAsked(app, overlay);
    }
    if (inspector) Tessiv::AttachInspector(*app.world, overlay).Show();
    // Several frames rather than one, so the world has moved on from its first state before the
    // picture is taken.
    const int frames = options.frames > 0 ? options.frames : 60;
    for (int frame = 0; frame < frames; ++frame) {
        app.world->StepFixed(1);
        if (options.overlay || inspector) {
            // Shows the game's own step as the frame time, not a measured one: a step of 0.02 s
            // reads 20 ms whatever the machine's speed.
            overlay.Draw(app.world->GetTime(),
                         engine::OverlayFigures{app.world->GetTime().DeltaTime() * 1000.0,
                                                app.renderer->Stats(), app.PhysicsBodies()});
        }
    }
    // Tested before the pixels are read, so a renderer that never started gives a clear message
    // and no file.
    if (!app.renderer->IsReady()) return Fail("the renderer did not start, so no screenshot was taken");
    const engine::RenderStats& stats = app.renderer->Stats();
    std::string writeError;
    if (!engine::PngWriter::Write(path, options.width, options.height, app.renderer->ReadPixels(),
                                  &writeError))
        return Fail("the screenshot was not saved: " + writeError);
    std::printf("freefall: wrote %s (%dx%d, %d frames, %d draw calls, %lld triangles, video driver %s)\n",
                path.c_str(), options.width, options.height, frames, stats.drawCalls,
                static_cast<long long>(stats.triangles), window->VideoDriver().c_str());
    PrintSummary("screenshot", app);
    return 0;
}

// The interactive run: events, one step with the measured time, overlay, buffer swap, then a wait
// if a frame rate cap is set. It ends when the window closes, a quit is requested or --frames is
// reached, and returns 1 only if the window cannot be made.
int RunWindowed(const AppOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = options.vsync;
    // No off-screen fallback here: without a display the start fails, and the message points to
    // the modes that need none.
    windowOptions.requireDisplay = true;
    std::string windowError;
    auto window = engine::Window::Create(windowOptions, &windowError);
    if (!window) return Fail(windowError + "; to run without a display use --screenshot FILE or --headless");
    const std::unique_ptr<AppWorld> run =
        AppWorld::Create(options, false, engine::Application::IsDeveloperBuild());
    AppWorld& app = *run;
    LogDrivers(window->VideoDriver(), app);
    engine::World& world = *app.world;
    engine::Application::SetTargetFrameRate(options.targetFrameRate);
    world.GetTime().SetTargetFrameRate(options.targetFrameRate);

    // The app drains the window's queue itself and hands every event to the input source.
    auto source = std::make_unique<engine::SdlInputSource>(*window);
    // Taken before the move hands ownership to the input system; the router keeps using it, so the
    // source must stay installed for the whole loop.
    engine::SdlInputSource* input = source.get();
    engine::InputSystem::Of(world).SetPlatformSource(std::move(source));

    engine::GameControllers controllers;  // haptic pulses rumble the controllers it keeps open
    engine::DeveloperOverlay overlay;
    overlay.Initialize(*window);
    overlay.SetVisible(options.overlay);
    ShowPhysicsLinesWhenAsked(app, overlay);
    // Attached in every developer build so that F2 can open it later; --inspector only decides
    // whether it is shown from the start.
    if (engine::Application::IsDeveloperBuild()) {
        Tessiv::TessivGUI& inspector = Tessiv::AttachInspector(world, overlay);
        if (options.inspector) inspector.Show();
    }

    // Declared after the input source, overlay and controllers it is given, so it is destroyed
    // before them.
    WindowEventRouter router(*input, &overlay, &controllers, options.IsDemo());

    Clock::time_point last = Clock::now();
    int framesRun = 0;
    bool running = true;
    while (running) {
        running = window->PollEvents([&](const engine::WindowEvent& event) { router.Handle(event); });
        // Checked after the events, so a quit asked for by one of them ends the loop before
        // another step is made.
        if (engine::Application::IsQuitRequested()) running = false;
        if (!running) break;
        if (engine::Application::IsPaused()) {
            // Hidden or minimised: the game's clock stands still until the window comes back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Without this the first step after a pause would cover all of it: ten minutes in the
            // background would arrive as a step of 600 s.
            last = Clock::now();
            continue;
        }

        const Clock::time_point now = Clock::now();
        // The first frame has no predecessor to measure from, so it takes the fixed step.
        const double dt = framesRun == 0 ? world.Options().fixedDeltaTime
                                         : std::chrono::duration<double>(now - last).count();
        last = now;
        // Refreshed before the step, so this frame already works with the window's current size.
        window->UpdateScreen();
        // The measured time goes through the overlay first, and the world steps by whatever it
        // returns.
        world.Step(overlay.PrepareStep(world.GetTime(), dt));

        // Drawn after the world and before the swap, so the overlay lies on top of the same frame.
        overlay.Draw(world.GetTime(),
                     engine::OverlayFigures{dt * 1000.0, app.renderer->Stats(), app.PhysicsBodies()});
        window->SwapBuffers();
        if (framesRun == 0) {
            engine::Log::Info("Started in {0:.0f} ms (first frame shown; drawable {1}x{2})",
                              SecondsSinceStart() * 1000.0, window->DrawableWidth(),
                              window->DrawableHeight());
            last = Clock::now();  // the first frame's set-up is not game time
        }

        // The game asks for its own rate once its controller exists; a rate chosen on
        // the command line stays.
        if (options.targetFrameRateChosen) engine::Application::SetTargetFrameRate(options.targetFrameRate);
        // Read again each frame because the game may change it. With -1 or 0 there is no wait
        // here.
        const int target = engine::Application::TargetFrameRate();
        if (target > 0) {
            // Counted from the start of the frame, so its work is included: at 60 a second the
            // budget is 16.7 ms, and 10 ms of work leaves 6.7 ms of sleep. A frame that is already
            // late does not sleep.
            const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(frameEnd);
        }
        // Paused passes leave the loop body earlier and so do not count towards --frames.
        if (options.frames > 0 && ++framesRun >= options.frames) break;
        if (options.frames == 0) ++framesRun;
    }
    // A closed window or a reached frame count has not asked for a quit by itself, so it is asked
    // for here, before the world is destroyed on return.
    engine::Application::RequestQuit();
    return 0;
}

}  // namespace freefall

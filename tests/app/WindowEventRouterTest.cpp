/*
 * Feeds hand-made SDL events through a window event router and checks where each one ends up: in
 * the input source, in the application's focus and quit state, or at a showing ad. Route does this
 * for a list of events with its own router and source, then polls the source once for what a world
 * would have read. The last test wires the same router to a real game world, so an event has to
 * survive the source and a fixed step before the pause sees it. Application and ad service state
 * is shared by the whole process, so it outlives each router and is reset after every test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestDataDir.h"
#include "app/GameWorld.h"
#include "app/WindowEventRouter.h"
#include "content/ui/GamePause.h"
#include "engine/Application.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"
#include "engine/platform/WindowEvent.h"
#include "foundation/SingletonRegistry.h"

namespace {

using Kind = engine::InputEvent::Kind;

// The braces zero the whole event first, so fields not set here, such as the repeat count, read as
// 0 in the router.
SDL_Event Key(SDL_Keycode key, bool down = true) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event LeftButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL keeps the window change in an 8-bit field while the constants are an enum, hence the cast.
SDL_Event WindowChange(SDL_WindowEventID change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<uint8_t>(change);
    return event;
}

// The window's events as the windowed run hands them over, and what came out of the
// input source for the world.
class WindowEventRouterTest : public ::testing::Test {
protected:
    // The quit request, the focus state with its listeners and the installed ads are process-wide.
    // Without the reset, the quit asked for by the demo case could still be set when another test
    // expects none.
    void TearDown() override {
        engine::Services::Reset();
        engine::Application::Reset();
    }

    // Each call starts with an empty source, so the result holds only what these events produced.
    // The back flag is worked out here for the router: true for Escape going down, false for its
    // release and for other keys. WindowEvent carries a pointer to the event, which stays valid
    // throughout Handle because the list outlives the loop.
    std::vector<engine::InputEvent> Route(bool demo, const std::vector<SDL_Event>& events) {
        engine::SdlInputSource input;
        freefall::WindowEventRouter router(input, nullptr, nullptr, demo);
        for (const SDL_Event& event : events) {
            const bool back = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
            router.Handle(engine::WindowEvent{&event, back});
        }
        std::vector<engine::InputEvent> out;
        input.Poll(out);
        return out;
    }

    static int Count(const std::vector<engine::InputEvent>& events, Kind kind) {
        int count = 0;
        for (const engine::InputEvent& event : events) count += event.kind == kind ? 1 : 0;
        return count;
    }
};

// Only touch events are compared, so other kinds the source may emit for a mouse button do not
// disturb the expected order.
TEST_F(WindowEventRouterTest, TheLeftMouseButtonIsTheFirstFinger) {
    const auto out = Route(false, {LeftButton(true, 10, 20), LeftButton(false, 12, 24)});
    std::vector<Kind> touches;
    for (const engine::InputEvent& event : out) {
        if (event.kind == Kind::TouchBegin || event.kind == Kind::TouchEnd) {
            touches.push_back(event.kind);
            EXPECT_EQ(event.fingerId, 0);
        }
    }
    EXPECT_EQ(touches, (std::vector<Kind>{Kind::TouchBegin, Kind::TouchEnd}));
}

TEST_F(WindowEventRouterTest, LosingFocusReachesTheApplicationAndLetsGoOfTheFinger) {
    std::vector<bool> heard;
    engine::Application::OnFocusChanged([&](bool focused) { heard.push_back(focused); });
    const auto out = Route(false, {LeftButton(true, 10, 20), WindowChange(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(engine::Application::IsFocused());
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(Count(out, Kind::TouchBegin), 1);
    EXPECT_EQ(Count(out, Kind::TouchCancel), 1) << "a finger held while the window went away must not stick";

    // This call has a new router and source, yet the listener above hears it too, because it is
    // registered with the application. That is why the list grows to two entries.
    Route(false, {WindowChange(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(engine::Application::IsFocused());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(WindowEventRouterTest, BackClosesAnAdThenPausesTheGameButQuitsADemo) {
    // The game: Escape is a key the game reads (its pause), never a quit.
    auto game = Route(false, {Key(SDLK_ESCAPE)});
    EXPECT_EQ(Count(game, Kind::KeyDown), 1);
    EXPECT_FALSE(engine::Application::IsQuitRequested());

    // A showing ad takes the first press, in the game as in a demo.
    auto ads =
        std::make_shared<engine::DesktopAdMediation>(engine::DesktopAdMediation::Timings{0.0, 0.0, 3.0, 5.0});
    // The ads must be in the services before Route runs, as the router is given no ad object of
    // its own.
    engine::Services::SetAds(ads);
    ads->Initialize();
    ads->LoadInterstitial();
    // Loading and showing both advance through Update, so each request is followed by a tick. The
    // assertions make sure an ad is really up before the key is sent.
    ads->Update(0.1);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial({});
    ads->Update(0.1);
    ASSERT_TRUE(ads->IsShowingAd());
    game = Route(false, {Key(SDLK_ESCAPE)});
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_EQ(Count(game, Kind::KeyDown), 0) << "the press that closed the ad does not also pause";

    // The ad was closed by the previous press, so this one has nothing left to close and becomes
    // the demo's quit.
    const auto demo = Route(true, {Key(SDLK_ESCAPE)});
    EXPECT_EQ(Count(demo, Kind::KeyDown), 0);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

// The whole way from the window to the game: its pause takes the key and the focus loss
// as the windowed run hands them over.
TEST_F(WindowEventRouterTest, TheGamePausesOnEscapeAndWhenTheWindowLosesFocus) {
    TestDataDir data;
    freefall::GameWorld game = freefall::GameWorld::Create(5, true);
    auto source = std::make_unique<engine::SdlInputSource>();
    // The router refers to the source itself, so it is built while the pointer still holds it. The
    // move below hands over ownership but leaves the source at the same address, and both sides
    // keep using one object.
    freefall::WindowEventRouter router(*source, nullptr, nullptr, false);
    engine::InputSystem::Of(*game.world).SetPlatformSource(std::move(source));
    // The world runs 60 steps first so that its objects have started before the pause is looked
    // up.
    game.world->StepFixed(60);
    auto* pause = game.world->FindObjectOfType<freefall::GamePause>();
    ASSERT_NE(pause, nullptr);
    ASSERT_FALSE(pause->IsPaused());
    const auto send = [&](const SDL_Event& event) {
        const bool back = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
        router.Handle(engine::WindowEvent{&event, back});
    };

    // Press and release each get their own step, so the game sees the key go up before the next
    // press. The second full press then counts as a new one and resumes the game.
    send(Key(SDLK_ESCAPE));
    game.world->StepFixed(1);
    send(Key(SDLK_ESCAPE, false));
    game.world->StepFixed(1);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    send(Key(SDLK_ESCAPE));
    game.world->StepFixed(1);
    send(Key(SDLK_ESCAPE, false));
    game.world->StepFixed(1);
    EXPECT_FALSE(pause->IsPaused());

    send(WindowChange(SDL_WINDOWEVENT_FOCUS_LOST));
    game.world->StepFixed(1);
    EXPECT_TRUE(pause->IsPaused());
    // Stepping goes on for 30 more frames while paused, and game time has to stay exactly where it
    // was.
    const double frozenAt = game.world->GetTime().GameTime();
    game.world->StepFixed(30);
    EXPECT_DOUBLE_EQ(game.world->GetTime().GameTime(), frozenAt);
    VelmoraTools::Core::DesignPatterns::SingletonRegistry::Clear();
}

}  // namespace

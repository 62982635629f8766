/*
 * Boots the real game on a headless world and follows it frame by frame from the boot scene into
 * its levels. Most tests start the game through the fixture, wait with StepUntil for a level run
 * or a screen to appear, then check the saved level index, the loaded scenes or the log. The
 * controller counts levels from 0, while scenes, start options and design files count from 1, so
 * index 1 means level 2. Settings that shape the start, such as seen tutorials, the developer flag
 * or a designs folder, have to be in place before the game starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameScenesFixture.h"
#include "LogCapture.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/LevelLibrary.h"
#include "devtools/MethodAgent.h"
#include "devtools/TessivGUI.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/World.h"
#include "levels/LevelManager.h"
#include "menus/Menu.h"
#include "player/Player.h"

using freefall::GameController;
using freefall::GameScenes;
using freefall::LevelInfo;
using VelmoraTools::Menus::States;

namespace {

class GameScenesTest : public scenes_test::GameScenesFixture {
protected:
    // Reloads the running level and waits for its fresh level run.
    LevelInfo* Reload(int level) {
        // A running level is required here, as the run is used unchecked. The Ref turns empty once
        // the old run is destroyed, which a raw pointer could not show.
        engine::Ref<LevelInfo> old(LevelInfo::Instance());
        old->RestartLevel();
        // Both halves are needed: the old run may still be in place when the wait begins, and
        // LevelRunOf alone would then accept it as the fresh one.
        EXPECT_TRUE(StepUntil([&] { return !old && LevelRunOf(level) != nullptr; }));
        return LevelRunOf(level);
    }
};

void Write(const std::string& path, const std::string& text) {
    // Replaces the whole file, and the temporary stream closes at the end of the statement, so the
    // next load reads the complete text.
    std::ofstream(path, std::ios::trunc) << text;
}

// Game seconds at which each step of the start-up was first seen, frame by frame.
struct StartUpTimes {
    // Negative means not seen yet; game time does not go below zero, so any recorded moment can be
    // told apart from it.
    double controller = -1.0;
    double loadRequested = -1.0;
    double levelLoaded = -1.0;
    double blackHidden = -1.0;
    double startShown = -1.0;
};

}  // namespace

TEST_F(GameScenesTest, BootThenTheFirstLevelInTheStartUpOrder) {
    Start();
    StartUpTimes seen;
    auto note = [&](double& at, bool now) {
        // Keeps the first moment only: once a time is set, later frames leave it alone even if the
        // condition still holds.
        if (at < 0.0 && now) at = Now();
    };
    // Ends at the start screen or after three game seconds, so a start-up that hangs fails the
    // assertions below instead of looping on.
    while (Now() < 3.0 && seen.startShown < 0.0) {
        world.StepFixed();
        note(seen.controller, GameController::Exists());
        VelmoraTools::LevelManager* levels = VelmoraTools::LevelManager::Instance();
        note(seen.loadRequested, levels != nullptr && levels->LoadedLevelDataCount() > 0);
        note(seen.levelLoaded, LevelRunOf(1) != nullptr);
        VelmoraTools::Menus::Menu* black = Screens().BlackScreen();
        // Counts only once the level is loaded. Otherwise a black screen that was still hidden
        // early in the boot would be recorded as the end of the cover.
        note(seen.blackHidden, seen.levelLoaded >= 0.0 && black != nullptr && black->IsHiddenOrAlmost());
        VelmoraTools::Menus::Menu* start = Screens().StartScreen();
        note(seen.startShown, start != nullptr && start->IsShownOrAlmost());
        // The level's time was noted earlier in this same pass, so the frame in which the level
        // appears is already exempt from the check.
        if (seen.levelLoaded < 0.0 && black != nullptr) {
            EXPECT_TRUE(black->IsShownOrAlmost()) << "the black screen covers the loading at " << Now();
        }
    }
    ASSERT_GE(seen.controller, 0.0);
    ASSERT_GE(seen.startShown, 0.0) << "the start screen never showed";
    // The controller's first frame comes one frame after its creation, then 0.25 s.
    EXPECT_NEAR(seen.loadRequested - seen.controller, GameController::INIT_TIME + FRAME, 1.5 * FRAME);
    EXPECT_GT(seen.levelLoaded, seen.loadRequested);
    // Times are only seen at frame ends, so each may be off by part of a frame. One and a half
    // frames, 25 ms, leaves room for that but not for a step that comes two frames late.
    EXPECT_NEAR(seen.blackHidden - seen.levelLoaded, LevelInfo::START_STEP_DELAY + FRAME, 1.5 * FRAME);
    EXPECT_NEAR(seen.startShown - seen.blackHidden, LevelInfo::START_STEP_DELAY, 1.5 * FRAME);

    // The level came additively: the boot scene stays, the level is the active scene.
    EXPECT_TRUE(SceneLoaded(GameScenes::BOOT_SCENE));
    ASSERT_NE(world.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(world.Scenes().ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(world.Scenes().LoadedSceneCount(), 2u);

    // Nothing runs until the first touch on the start screen.
    LevelInfo* run = LevelRunOf(1);
    ASSERT_NE(run, nullptr);
    // Two idle seconds show that the level really waits for the touch and does not just start
    // late.
    world.StepSeconds(2.0);
    EXPECT_FALSE(run->HasStarted());
    ASSERT_NE(InputUtils::World::Instance(), nullptr);
    // Raises the pointer's press event directly, so this step does not depend on touch positions
    // or on the camera.
    InputUtils::World::Instance()->SingleActionOnDown.Invoke();
    EXPECT_TRUE(StepUntil([&] { return run->HasStarted(); })) << "the intro, then the level";
}

TEST_F(GameScenesTest, TheNextLevelComesOnlyOnceThePreviousHasGoneAndTheBootSceneStays) {
    LevelInfo* first = StartToStartScreen();
    ASSERT_NE(first, nullptr);
    // Taken before the change of level and used after it, so the same pointer has to survive the
    // change and be bound to the new camera.
    InputUtils::World* pointer = InputUtils::World::Instance();
    ASSERT_NE(pointer, nullptr);

    GameController::Instance()->SetLevelIndex(1);
    first->NextLevel();
    bool bothLoaded = false;
    const bool second = StepUntil([&] {
        // Gathered inside the condition because it is evaluated on every frame of the wait; a
        // check afterwards would miss an overlap of a few frames.
        bothLoaded = bothLoaded || (SceneLoaded(1) && SceneLoaded(2));
        return LevelRunOf(2) != nullptr;
    });
    ASSERT_TRUE(second);
    EXPECT_FALSE(bothLoaded) << "level 1 is unloaded before level 2 loads";
    EXPECT_FALSE(SceneLoaded(1));
    EXPECT_TRUE(SceneLoaded(GameScenes::BOOT_SCENE));
    EXPECT_TRUE(GameController::Exists()) << "the boot scene's objects live on";
    // The pointer now casts from the new level's camera.
    ASSERT_NE(pointer->Camera(), nullptr);
    ASSERT_NE(pointer->Camera()->Owner().GetScene(), nullptr);
    EXPECT_EQ(pointer->Camera()->Owner().GetScene()->BuildIndex(), 2);
}

TEST_F(GameScenesTest, StartOptionsPickTheLevelSaveItAndBeginAtThePhaseOnce) {
    GameController* controller = nullptr;
    // Has to come before the start. A tutorial would freeze the game, and the wait for the level
    // to start would run out of frames.
    TutorialsSeen();
    // The level counts from 1 and the phase from 0, so this is the third level in its second
    // phase; the controller then holds and saves index 2.
    Start(freefall::GameStartOptions{.level = 3, .phase = 1});
    ASSERT_TRUE(StepUntil([&] { return LevelRunOf(3) != nullptr && LevelRunOf(3)->HasStarted(); }));
    controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->LevelIndex(), 2);
    // The fallback of -1 cannot be mistaken for a level index, so the check passes only if the
    // level was really saved.
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(GameController::PREF_LEVEL, -1), 2);
    LevelInfo* run = LevelRunOf(3);
    EXPECT_EQ(run->PhaseIndex(), 1);
    // Gives the start screen a full second in which it could still appear before its absence is
    // checked.
    world.StepSeconds(1.0);
    EXPECT_FALSE(Screens().StartScreen()->IsDisplayed()) << "the start screen is passed over";

    // Only the first level starts at the given phase: the next one waits for its tap.
    controller->SetLevelIndex(3);
    // The controller has just been set to index 3, so the level that follows is level 4.
    run->NextLevel();
    ASSERT_TRUE(StepUntil([&] {
        LevelInfo* next = LevelRunOf(4);
        return next != nullptr && Screens().StartScreen()->State() == States::Shown;
    }));
    EXPECT_FALSE(LevelRunOf(4)->HasStarted());
    EXPECT_EQ(LevelRunOf(4)->PhaseIndex(), 0);
}

TEST_F(GameScenesTest, TheWorldPointerReachesItsPlaneAtTheDiversHeightFromTheLevelsCamera) {
    StartToStartScreen();
    InputUtils::World* pointer = InputUtils::World::Instance();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->WorldPlane.Get(), nullptr);
    EXPECT_FALSE(pointer->WorldPlane->Enabled()) << "the plane meets nothing but the pointer's ray";

    // A camera high above, looking straight down at a diver falling at height 40.
    engine::SceneObject& eye = world.CreateObject("Eye");
    eye.GetTransform().SetPosition(engine::Vector3(2.0f, 300.0f, 1.0f));
    eye.GetTransform().SetRotation(engine::Euler(engine::Vector3(90.0f, 0.0f, 0.0f)));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    // The camera sits at (2, 300, 1) and is turned 90 degrees about x, so the ray through the
    // middle of its picture runs straight down and must meet the plane at (2, 40, 1).
    freefall::BootScene::BindPointer(*pointer, &camera, 40.0f);
    const engine::Vector2 centre(camera.PixelWidth() * 0.5f, camera.PixelHeight() * 0.5f);
    const engine::Vector3 point = pointer->GetWorld(centre);
    EXPECT_NEAR(point.x, 2.0f, 1e-2f);
    EXPECT_NEAR(point.y, 40.0f, 0.05f);
    EXPECT_NEAR(point.z, 1.0f, 1e-2f);
}

TEST_F(GameScenesTest, AHeadlessGamePlaysOnThePortraitDefaultWhateverScreenAnEarlierWindowLeft) {
    // The screen size is static and not part of the world, so it is set before the start to show
    // that starting the game puts the default back.
    engine::Screen::SetSize(800, 600);  // what a window or a panel test leaves in the process
    StartToStartScreen();
    EXPECT_EQ(engine::Screen::Width(), engine::Screen::DEFAULT_WIDTH);
    EXPECT_EQ(engine::Screen::Height(), engine::Screen::DEFAULT_HEIGHT);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->PixelWidth(), engine::Screen::DEFAULT_WIDTH) << "the level's camera sees that screen";
    EXPECT_EQ(camera->PixelHeight(), engine::Screen::DEFAULT_HEIGHT);
}

TEST_F(GameScenesTest, InDeveloperBuildsADesignEditTakesEffectAtTheNextLoadAndABrokenOneIsRefused) {
    // Set before the start so that the level designs are handled as in a developer build from the
    // first load. The fixture restores the earlier value.
    engine::Application::SetDeveloperBuild(true);
    const std::string folder = data.File("designs");
    std::filesystem::create_directories(folder);
    const std::string file = (std::filesystem::path(folder) / "Level01.json").string();
    Write(file,
          R"({"phases": [{"type": "BasicPhase", "Duration": 30}, {"type": "BasicPhase", "Duration": 20}]})");
    LevelInfo* run = StartToStartScreen(freefall::GameStartOptions{.levelsFolder = folder});
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->LevelDesign(), nullptr);
    EXPECT_EQ(run->LevelDesign()->nbrPhases(), 2);

    // Capturing starts after the first load, so the line searched for below can only come from the
    // reload.
    LogCapture log;
    Write(file, R"({"phases": [{"type": "BasicPhase", "Duration": 45}]})");
    run = Reload(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->LevelDesign()->nbrPhases(), 1);
    // The first design lasted 30 + 20 = 50 seconds, so 45 can only come from the edited file.
    EXPECT_FLOAT_EQ(run->LevelDesign()->FullDuration(), 45.0f);
    const bool told = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const LogCapture::Line& line) {
        return line.level == engine::LogLevel::Info && line.text.find(file) != std::string::npos;
    });
    EXPECT_TRUE(told) << "a changed design is logged";

    log.Clear();
    // This is valid JSON with text where a number belongs, so it is the reading of the member that
    // must refuse it, not the parser.
    Write(file, R"({"phases": [{"type": "BasicPhase", "Duration": "long"}]})");
    run = Reload(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->LevelDesign()->nbrPhases(), 1) << "the last good design stays";
    // Fatal, because the lines below index the first error. The log was cleared before the edit,
    // so that error belongs to this reload.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors()[0].find(file), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("Duration"), std::string::npos) << log.Errors()[0];
}

TEST_F(GameScenesTest, ReleaseBuildsReadADesignOnceSoItsCursorsCarryOver) {
    engine::Application::SetDeveloperBuild(false);
    LevelInfo* run = StartToStartScreen();
    ASSERT_NE(run, nullptr);
    // Holding the design keeps it alive across the reload. Its address cannot be reused for a new
    // one, so equal pointers afterwards prove it is the same object.
    const std::shared_ptr<freefall::LD> design = run->LevelDesign();
    run = Reload(1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->LevelDesign(), design);
}

TEST_F(GameScenesTest, TheInspectorsJumpToLevelSavesTheLevelAndLoadsIt) {
    StartToStartScreen();
    Tessiv::TessivGUI& panel = world.CreateObject("Inspector").AddComponent<Tessiv::TessivGUI>();
    // The panel needs a frame to build its cards before they can be searched.
    world.StepFixed();
    Tessiv::MethodAgent* jump = nullptr;
    for (const auto& card : panel.minions) {
        if (card->target.Get() != GameController::Instance()) continue;
        for (const auto& agent : card->agents) {
            // The cast gives null for an agent of another kind, so a plain field of that name
            // would fail the assertion below.
            if (agent->field == "JumpToLevel") jump = dynamic_cast<Tessiv::MethodAgent*>(agent.get());
        }
    }
    ASSERT_NE(jump, nullptr) << "the game controller's card offers JumpToLevel";
    ASSERT_EQ(jump->parametorObjects.size(), 1u);
    EXPECT_EQ(jump->parametorObjects[0], Tessiv::FieldValue(int32_t{1}));
    // The argument is a level counted from 1, so 5 is saved as index 4. It is given as an int32_t,
    // the type the parameter already holds.
    jump->parametorObjects[0] = Tessiv::FieldValue(int32_t{5});
    EXPECT_TRUE(jump->Execute());
    ASSERT_TRUE(StepUntil([&] { return LevelRunOf(5) != nullptr; }));
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(GameController::PREF_LEVEL, -1), 4);
    EXPECT_FALSE(SceneLoaded(1));
}

TEST_F(GameScenesTest, TheDensestLevelPlaysThroughEveryKindOfPhaseWithoutAnError) {
    TutorialsSeen();
    LogCapture log;
    Start(freefall::GameStartOptions{.level = 12, .phase = 0});
    ASSERT_TRUE(StepUntil([&] { return LevelRunOf(12) != nullptr && LevelRunOf(12)->HasStarted(); }));
    LevelInfo* run = LevelRunOf(12);
    ASSERT_NE(run->LevelDesign(), nullptr);
    const double length = run->LevelDesign()->FullDuration();
    // Unsteered, the diver would soon meet a plane: kept alive, it sees every phase through.
    ASSERT_NE(run->Player(), nullptr);
    run->Player()->SetImmune(true);
    const double started = Now();
    // The wait is sized from the design's own length, as the default of five seconds would end
    // long before the last phase. The extra five seconds let a late end show up as a wrong time
    // below rather than as a timeout.
    ASSERT_TRUE(StepUntil([&] { return run->IsEnding(); }, length + 5.0));
    EXPECT_NEAR(Now() - started, length, 0.5);
    EXPECT_TRUE(StepUntil([&] { return Screens().VictoryScreen()->IsShownOrAlmost(); }, 10.0));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GameScenesTest, ALevelWithoutADesignIsNeitherBuiltNorCountedAsWon) {
    const std::string folder = data.File("empty");
    std::filesystem::create_directories(folder);
    LogCapture log;
    Start(freefall::GameStartOptions{.levelsFolder = folder});
    // A fixed span, because the test is about something that must not happen and there is no event
    // to wait for.
    world.StepSeconds(3.0);
    EXPECT_EQ(LevelInfo::Instance(), nullptr);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance()->LevelIndex(), 0);
    // The fallback equals the first level, so this accepts either nothing saved or index 0 and
    // fails only if the game moved on.
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(GameController::PREF_LEVEL, 0), 0);
    const std::vector<std::string> errors = log.Errors();
    const bool named = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        // Both parts must stand in the same line, so that whoever reads the log learns the level
        // and the file together.
        return line.find("Level 1 has no design") != std::string::npos &&
               line.find("Level01.json") != std::string::npos;
    });
    EXPECT_TRUE(named);
}

/*
 * Runs LevelManager in a headless engine world and checks the order in which levels start, report
 * progress, finish and unload. The fixture registers three small scenes and gives the manager a
 * sequence that points at them. Load callbacks and the scene-unloaded signal append to one shared
 * list of strings, so a test can compare the whole order of events. Scene levels finish only after
 * the world has been stepped, whereas a template level finishes inside the load call, so tests of
 * scene levels step until the expected event appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/World.h"
#include "levels/LevelManager.h"
#include "levels/LevelSequenceByLoop.h"
#include "levels/SceneLevel.h"
#include "levels/SceneLevelData.h"
#include "levels/TemplateLevel.h"
#include "levels/TemplateLevelData.h"

using namespace VelmoraTools;

namespace {

// These are the build indexes the scenes are registered under, not positions in the sequence: the
// forest is scene 1 but is loaded with index 0.
constexpr int FOREST = 1;  // its live level component sits under the third root
constexpr int DESERT = 2;
constexpr int EMPTY = 3;  // no level component at all

std::shared_ptr<LevelData> SceneRecord(const std::string& id, int sceneIndex) {
    auto record = std::make_shared<SceneLevelData>();
    record->SetId(id);
    record->SetSceneIndex(sceneIndex);
    return record;
}

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() {
        // Gives the scene four roots in this order: Sky, Parked, Run, Lights. Spare comes before
        // the real level but lies under an inactive root, so a search that ignored the active
        // state would bind to the wrong component. Tests rely on the order: index 1 is Parked and
        // index 3 is Lights.
        world.Scenes().Register(FOREST, "Forest", [](engine::Scene& scene) {
            scene.CreateObject("Sky");
            engine::SceneObject& parked = scene.CreateObject("Parked");  // inactive: never searched
            scene.GetWorld().CreateObject("Spare", &parked).AddComponent<SceneLevel>();
            parked.SetActive(false);
            engine::SceneObject& root = scene.CreateObject("Run");
            scene.GetWorld().CreateObject("Level", &root).AddComponent<SceneLevel>();
            scene.CreateObject("Lights");
        });
        world.Scenes().Register(DESERT, "Desert", [](engine::Scene& scene) {
            scene.CreateObject("Level").AddComponent<SceneLevel>();
        });
        world.Scenes().Register(EMPTY, "Empty", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
        manager = &world.CreateObject("Levels").AddComponent<LevelManager>();
        auto sequence = std::make_shared<LevelSequenceByLoop>();
        // Sequence positions 0, 1 and 2 are forest, desert and empty; Load and Unload take these
        // positions.
        sequence->SetLevelsData(
            {SceneRecord("forest", FOREST), SceneRecord("desert", DESERT), SceneRecord("empty", EMPTY)});
        manager->SetLevelSequence(sequence);
        world.Scenes().SceneUnloaded.Add(
            [this](engine::Scene& scene) { events.push_back("unloaded " + scene.Name()); });
    }

    // Steps until `done` or two game seconds have passed; returns the game time taken.
    double StepUntil(const std::function<bool()>& done) {
        // The limit counts from here, not from the start of the world. The condition is tested
        // before the first step, so 0 comes back if it already holds. Running out of time is not
        // reported as a failure, so callers must check the outcome themselves.
        const double start = world.GetTime().GameTime();
        while (!done() && world.GetTime().GameTime() - start < 2.0) world.StepFixed();
        return world.GetTime().GameTime() - start;
    }

    // The callbacks copy the tag because they can run in later frames, after this function has
    // returned and its argument is gone.
    void Load(int32_t index, const std::string& tag, bool autoUnload) {
        manager->LoadLevel(
            index, [this, tag] { events.push_back("start " + tag); },
            [this, tag](float) {
                // Repeated progress reports collapse into one entry, so the expected lists do not
                // depend on how many frames a load takes. The empty test comes first because
                // back() on an empty vector is undefined.
                if (events.empty() || events.back() != "progress " + tag) events.push_back("progress " + tag);
            },
            [this, tag] { events.push_back("finish " + tag); }, autoUnload);
    }

    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60, .headless = true}};
    LevelManager* manager = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(LevelManagerTest, SceneLevelBindsToTheFirstLiveLevelAndKeepsEveryRoot) {
    LogCapture log;
    Load(0, "forest", true);
    EXPECT_EQ(events, (std::vector<std::string>{"start forest", "progress forest"}))
        << "start and first progress at once";
    const double took = StepUntil([this] { return Has("finish forest"); });
    // At 60 steps per second, 0.2 seconds is 12 steps.
    EXPECT_LT(took, 0.2);

    Level* level = manager->ActiveLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(dynamic_cast<SceneLevel*>(level), nullptr);
    EXPECT_EQ(level->Owner().Name(), "Level");
    EXPECT_EQ(level->Owner().Parent()->Name(), "Run");
    // All four roots are kept, including the inactive one and those without a level component.
    ASSERT_EQ(level->RootObjects().size(), 4u);
    EXPECT_EQ(level->RootObjects()[3]->Name(), "Lights");
    EXPECT_EQ(level->LevelData(), manager->ActiveLevelData());
    EXPECT_EQ(manager->ActiveLevelData()->Level(), level);
    EXPECT_EQ(manager->GetActiveLevel<SceneLevel>(), level);
    // Asking for another level class gives null instead of a wrongly typed pointer.
    EXPECT_EQ(manager->GetActiveLevel<TemplateLevel>(), nullptr);
    EXPECT_NE(manager->GetActiveLevelData<SceneLevelData>(), nullptr);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Forest");

    // The manager loads a copy; the authored record is never touched.
    const std::shared_ptr<LevelData> authored = manager->LevelSequence()->GetLevel(0);
    EXPECT_NE(manager->ActiveLevelData(), authored);
    EXPECT_EQ(authored->Level(), nullptr);
    EXPECT_EQ(manager->ActiveLevelData()->Id(), "forest");
    EXPECT_EQ(manager->GetAllLoadedLevelData().size(), 1u);
    EXPECT_EQ(log.Lines().back().text, "CheckLoadProgression Ended ");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LevelManagerTest, AutomaticUnloadFinishesTheOldLevelBeforeTheNewOneStarts) {
    Load(0, "forest", true);
    StepUntil([this] { return Has("finish forest"); });
    events.clear();

    Load(1, "desert", true);
    EXPECT_TRUE(events.empty()) << "nothing of the new level starts while the old one unloads";
    StepUntil([this] { return Has("finish desert"); });
    // The full order matters: the old scene has to be gone before the start callback of the new
    // level runs.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Forest", "start desert", "progress desert",
                                                "finish desert"}));
    EXPECT_EQ(world.Scenes().GetSceneByBuildIndex(FOREST), nullptr);
    EXPECT_EQ(manager->ActiveLevelData()->Id(), "desert");
    // Counts the records loaded so far, not the scenes in memory: the forest scene is gone, yet
    // its record still counts.
    EXPECT_EQ(manager->LoadedLevelDataCount(), 2);
}

TEST_F(LevelManagerTest, WithoutAutomaticUnloadBothLevelsStayAndTheLastBoundIsActive) {
    Load(0, "forest", false);
    StepUntil([this] { return Has("finish forest"); });
    events.clear();

    Load(1, "desert", false);
    EXPECT_EQ(events.front(), "start desert") << "the start callback runs at once";
    StepUntil([this] { return Has("finish desert"); });
    EXPECT_EQ(events, (std::vector<std::string>{"start desert", "progress desert", "finish desert"}));
    EXPECT_NE(world.Scenes().GetSceneByBuildIndex(FOREST), nullptr);
    EXPECT_NE(world.Scenes().GetSceneByBuildIndex(DESERT), nullptr);
    EXPECT_EQ(manager->ActiveLevelData()->Id(), "desert");
}

TEST_F(LevelManagerTest, LoadWithoutCallbacksStillBinds) {
    LogCapture log;
    manager->LoadLevel(1);
    // With no finish callback to wait for, the bound level itself is the signal.
    StepUntil([this] { return manager->ActiveLevel() != nullptr; });
    ASSERT_NE(manager->ActiveLevel(), nullptr);
    EXPECT_EQ(manager->ActiveLevelData()->Id(), "desert");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LevelManagerTest, SceneWithoutALevelLogsOnceAndNeverFinishes) {
    LogCapture log;
    Load(2, "empty", true);
    // No finish event will come, so the test runs for a fixed second. That is long enough to show
    // that the error is logged once and not again on every frame.
    world.StepSeconds(1.0);
    EXPECT_FALSE(Has("finish empty"));
    EXPECT_EQ(manager->ActiveLevelData(), nullptr);
    EXPECT_NE(world.Scenes().GetSceneByBuildIndex(EMPTY), nullptr) << "the scene stays loaded";
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"[LevelManager] (empty) : Level not founded in the scene 'Empty'!"}));
}

TEST_F(LevelManagerTest, UnloadByIndexLeavesTheActiveRecordAndALaterLoadStillRuns) {
    Load(0, "forest", true);
    StepUntil([this] { return Has("finish forest"); });

    bool unloaded = false;
    // The scene goes away in a later step, so the callback sets a local flag that the next line
    // waits on.
    manager->Unload(0, [&unloaded] { unloaded = true; });
    StepUntil([&unloaded] { return unloaded; });
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(world.Scenes().GetSceneByBuildIndex(FOREST), nullptr);
    EXPECT_EQ(manager->ActiveLevelData()->Id(), "forest") << "an unload does not clear the active record";

    // The automatic unload of a level that is already gone reports at once, so the next load runs.
    LogCapture log;
    // The active record is still the forest, whose scene has already been unloaded. If that unload
    // never reported back, the desert load would wait forever.
    Load(1, "desert", true);
    StepUntil([this] { return Has("finish desert"); });
    EXPECT_TRUE(Has("finish desert"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LevelManagerTest, MisuseIsLoggedAndSkipped) {
    LogCapture log;
    // Index 1 is valid in the sequence, but its level was never loaded. The lookup below fails as
    // well, since no record has been loaded, and the two calls give one error each.
    manager->Unload(1);  // nothing loaded with the id "desert"
    EXPECT_EQ(manager->GetLoadedLevelDataAt(0), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(LevelManagerTest, TemplateLevelIsCopiedUnderTheManagerAndDestroyedOnUnload) {
    engine::SceneObject& bonus = world.CreateTemplate("Bonus");
    bonus.AddComponent<TemplateLevel>();
    // The record holds just a name, so the template must be registered under the same name before
    // the load.
    manager->RegisterLevelTemplate("Bonus", bonus);
    auto record = std::make_shared<TemplateLevelData>();
    record->SetId("bonus");
    record->SetLevelTemplateName("Bonus");
    auto sequence = std::make_shared<LevelSequenceByLoop>();
    sequence->SetLevelsData({record, SceneRecord("desert", DESERT)});
    // Replaces the fixture's sequence: index 0 is now the template level and index 1 the desert.
    manager->SetLevelSequence(sequence);

    Load(0, "bonus", true);
    EXPECT_EQ(events, (std::vector<std::string>{"start bonus", "finish bonus"}))
        << "no progress, finished at once";
    TemplateLevel* level = manager->GetActiveLevel<TemplateLevel>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Owner().Parent(), &manager->Owner());
    EXPECT_TRUE(level->RootObjects().empty());
    EXPECT_EQ(level->LevelData(), manager->ActiveLevelData());
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. It has
    // to be taken while the copy is alive.
    engine::Ref<engine::SceneObject> copy(level->Owner());

    events.clear();
    Load(1, "desert", true);
    EXPECT_EQ(events.front(), "start desert") << "a template unload reports at once";
    // Destruction waits for the end of the frame, so one step is needed although the unload has
    // already reported.
    world.StepFixed();
    EXPECT_FALSE(copy) << "the copy is gone at the end of the frame";
}

TEST_F(LevelManagerTest, LevelSetActiveTogglesEveryRoot) {
    Load(0, "forest", true);
    StepUntil([this] { return Has("finish forest"); });
    Level* level = manager->ActiveLevel();
    level->SetActive(false);
    EXPECT_FALSE(level->IsActivated());
    for (const auto& root : level->RootObjects()) EXPECT_FALSE(root->ActiveSelf()) << root->Name();
    level->SetActive(true);
    EXPECT_TRUE(level->IsActivated());
    // Index 1 is Parked, which the scene builder switched off. SetActive does not restore the
    // earlier state of a root; it sets them all alike.
    EXPECT_TRUE(level->RootObjects()[1]->ActiveSelf()) << "roots authored inactive are switched on too";
}

TEST_F(LevelManagerTest, ASecondManagerDestroysItself) {
    engine::SceneObject& second = world.CreateObject("Second");
    second.AddComponent<LevelManager>();
    // Taken before the step, because the plain reference must not be used once the object is
    // destroyed. The whole object goes, not just the extra component, and the first manager stays
    // the instance.
    engine::Ref<engine::SceneObject> secondRef(second);
    world.StepFixed();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LevelManager::Instance(), manager);
}

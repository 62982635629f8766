// Loading and unloading scenes over frames, and the order of their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

std::vector<std::string>* g_journal = nullptr;

class SceneRoot : public Component {
protected:
    void OnCreate() override { g_journal->push_back(Owner().Name() + ":create"); }
    void OnStart() override { g_journal->push_back(Owner().Name() + ":start"); }
    void OnDestroy() override { g_journal->push_back(Owner().Name() + ":destroy"); }
};

struct Fixture {
    std::vector<std::string> journal;
    World world;
    Fixture() {
        g_journal = &journal;
        for (int index : {0, 1}) {
            const std::string name = index == 0 ? "Boot" : "Level";
            world.Scenes().Register(index, name, [name](Scene& scene) {
                scene.CreateObject(name + "Root").AddComponent<SceneRoot>();
            });
        }
        world.Scenes().SceneLoaded.Add(
            [this](Scene& scene, LoadSceneMode) { journal.push_back("loaded:" + scene.Name()); });
        world.Scenes().SceneUnloaded.Add(
            [this](Scene& scene) { journal.push_back("unloaded:" + scene.Name()); });
    }
    ~Fixture() { g_journal = &journal; }
};

}  // namespace

TEST(SceneManagerTest, AdditiveLoadProgressesOverFramesThenStartsItsObjects) {
    Fixture f;
    auto operation = f.world.Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    ASSERT_NE(operation, nullptr);
    operation->OnCompleted([&f](AsyncOperation&) { f.journal.push_back("completed"); });
    std::vector<float> progress;
    while (!operation->IsDone()) {
        f.world.StepFixed(1);
        progress.push_back(operation->Progress());
        ASSERT_LT(progress.size(), 10u);
    }
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"LevelRoot:create", "loaded:Level", "completed"}));
    f.world.StepFixed(1);
    EXPECT_EQ(f.journal.back(), "LevelRoot:start");
    EXPECT_EQ(f.world.Scenes().LoadedSceneCount(), 2u);  // the untitled scene stays
}

TEST(SceneManagerTest, UnloadDestroysTheScenesObjects) {
    Fixture f;
    f.world.Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    f.world.StepFixed(4);
    Scene* level = f.world.Scenes().GetSceneByBuildIndex(1);
    ASSERT_NE(level, nullptr);
    Ref<SceneObject> root(level->RootObjects()[0]);
    f.journal.clear();
    auto operation = f.world.Scenes().UnloadSceneAsync(*level);
    f.world.StepFixed(1);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.5f);
    f.world.StepFixed(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"LevelRoot:destroy", "unloaded:Level"}));
    EXPECT_EQ(f.world.Scenes().GetSceneByBuildIndex(1), nullptr);
}

TEST(SceneManagerTest, SingleModeReplacesEverythingButThePersistentScene) {
    Fixture f;
    SceneObject& kept = f.world.CreateObject("kept");
    f.world.DontDestroyOnLoad(kept);
    f.world.Scenes().LoadSceneAsync(0, LoadSceneMode::Single);
    f.world.StepFixed(4);  // three frames to load, one more for OnStart
    uint64_t firstHandle = f.world.Scenes().ActiveScene()->Handle();
    EXPECT_EQ(f.world.Scenes().ActiveScene()->Name(), "Boot");

    // Reloading by build index gives a fresh scene.
    f.journal.clear();
    f.world.Scenes().LoadSceneAsync(0, LoadSceneMode::Single);
    f.world.StepFixed(3);
    EXPECT_NE(f.world.Scenes().ActiveScene()->Handle(), firstHandle);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"BootRoot:destroy", "unloaded:Boot", "BootRoot:create",
                                                   "loaded:Boot"}));
    EXPECT_EQ(f.world.Scenes().LoadedSceneCount(), 1u);
    EXPECT_NE(f.world.Find("kept"), nullptr);
}

TEST(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    Fixture f;
    EXPECT_EQ(f.world.Scenes().LoadSceneAsync(42), nullptr);
    EXPECT_EQ(f.world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
}

// Loading and unloading scenes over frames, and the order of their callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/World.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

// Scene components are made by the scene builders and cannot be handed the fixture, so they write
// through this pointer. It must point to a living journal before a SceneRoot is made and for as
// long as one exists.
std::vector<std::string>* g_journal = nullptr;

// Writes each of its hooks to the journal as "object:hook", so a test can compare the whole order
// of callbacks with one list.
class SceneRoot : public Component {
protected:
    void OnCreate() override { g_journal->push_back(Owner().Name() + ":create"); }
    void OnStart() override { g_journal->push_back(Owner().Name() + ":start"); }
    void OnDestroy() override { g_journal->push_back(Owner().Name() + ":destroy"); }
};

struct SceneManagerFixture {
    // Declared before the world, so it is destroyed after it: hooks that run while the world goes
    // down still have a journal to write to.
    std::vector<std::string> journal;
    World world;
    SceneManagerFixture() {
        g_journal = &journal;
        for (int index : {0, 1}) {
            const std::string name = index == 0 ? "Boot" : "Level";
            // The name is captured by value because the builder is kept and runs later, long after
            // this loop's string is gone.
            world.Scenes().Register(index, name, [name](Scene& scene) {
                scene.CreateObject(name + "Root").AddComponent<SceneRoot>();
            });
        }
        world.Scenes().SceneLoaded.Add(
            [this](Scene& scene, LoadSceneMode) { journal.push_back("loaded:" + scene.Name()); });
        world.Scenes().SceneUnloaded.Add(
            [this](Scene& scene) { journal.push_back("unloaded:" + scene.Name()); });
    }
    // Runs before the members are destroyed, so the world's teardown writes to this fixture's
    // journal even if another fixture has moved the pointer since.
    ~SceneManagerFixture() { g_journal = &journal; }
};

}  // namespace

TEST(SceneManagerTest, AdditiveLoadProgressesOverFramesThenStartsItsObjects) {
    SceneManagerFixture f;
    auto operation = f.world.Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    ASSERT_NE(operation, nullptr);
    // Added before the first step, so its place in the journal shows that completion comes after
    // the scene's own loaded event.
    operation->OnCompleted([&f](AsyncOperation&) { f.journal.push_back("completed"); });
    std::vector<float> progress;
    while (!operation->IsDone()) {
        f.world.StepFixed(1);
        progress.push_back(operation->Progress());
        // Bounds the loop: a load that never finishes fails the test instead of hanging it.
        ASSERT_LT(progress.size(), 10u);
    }
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    // OnStart is absent here: the objects are created in the frame that completes the load and
    // started in the next one.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"LevelRoot:create", "loaded:Level", "completed"}));
    f.world.StepFixed(1);
    EXPECT_EQ(f.journal.back(), "LevelRoot:start");
    EXPECT_EQ(f.world.Scenes().LoadedSceneCount(), 2u);  // the untitled scene stays
}

TEST(SceneManagerTest, UnloadDestroysTheScenesObjects) {
    SceneManagerFixture f;
    f.world.Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    // Three frames finish the load and the fourth starts its objects, so no start entry can turn
    // up later in the cleared journal.
    f.world.StepFixed(4);
    Scene* level = f.world.Scenes().GetSceneByBuildIndex(1);
    ASSERT_NE(level, nullptr);
    // Holds a reference and not a pointer, because it is tested after the object has been
    // destroyed, when it must read as empty.
    Ref<SceneObject> root(level->RootObjects()[0]);
    f.journal.clear();
    auto operation = f.world.Scenes().UnloadSceneAsync(*level);
    f.world.StepFixed(1);
    // Unloading takes two frames, with the first counting as half. The scene pointer must not be
    // used once the second has run.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.5f);
    f.world.StepFixed(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(root);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"LevelRoot:destroy", "unloaded:Level"}));
    EXPECT_EQ(f.world.Scenes().GetSceneByBuildIndex(1), nullptr);
}

TEST(SceneManagerTest, SingleModeReplacesEverythingButThePersistentScene) {
    SceneManagerFixture f;
    SceneObject& kept = f.world.CreateObject("kept");
    // The object leaves the scene that the single load is about to replace, which is how it
    // outlives both loads below.
    f.world.DontDestroyOnLoad(kept);
    f.world.Scenes().LoadSceneAsync(0, LoadSceneMode::Single);
    f.world.StepFixed(4);  // three frames to load, one more for OnStart
    // Copied as a number, since the scene it belongs to is gone by the time the two are compared.
    uint64_t firstHandle = f.world.Scenes().ActiveScene()->Handle();
    EXPECT_EQ(f.world.Scenes().ActiveScene()->Name(), "Boot");

    // Reloading by build index gives a fresh scene.
    f.journal.clear();
    f.world.Scenes().LoadSceneAsync(0, LoadSceneMode::Single);
    f.world.StepFixed(3);
    EXPECT_NE(f.world.Scenes().ActiveScene()->Handle(), firstHandle);
    // The old scene is torn down completely before the new one is built. Only three frames have
    // run, so the new root has not started yet.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"BootRoot:destroy", "unloaded:Boot", "BootRoot:create",
                                                   "loaded:Boot"}));
    // The persistent scene holding "kept" is not included in this count.
    EXPECT_EQ(f.world.Scenes().LoadedSceneCount(), 1u);
    EXPECT_NE(f.world.Find("kept"), nullptr);
}

TEST(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    SceneManagerFixture f;
    EXPECT_EQ(f.world.Scenes().LoadSceneAsync(42), nullptr);
    EXPECT_EQ(f.world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    // Loading by index and loading by name each return null and log one error.
    EXPECT_EQ(log.Errors().size(), 2u);
}

namespace {
// Counts its first-frame hook; used for objects made while a scene is being torn down.
class Starter : public Component {
public:
    int starts = 0;

protected:
    void OnStart() override { ++starts; }
};

// Leaves something behind when it goes, as an effect spawned on death or a singleton made on first use.
class LeavesAnEffect : public Component {
protected:
    // No scene is named in these calls, so the world chooses where the object goes while the old
    // scene is on its way out; that choice is what the test below checks.
    void OnDisable() override { GetWorld().CreateObject("made in OnDisable").AddComponent<Starter>(); }
    void OnDestroy() override { GetWorld().CreateObject("made in OnDestroy").AddComponent<Starter>(); }
};

// Counts by walking the scenes, independently of the world's own counter, so that the two can be
// compared. Disabled components and those on inactive objects are left out.
size_t LiveComponentsInRunningScenes(World& world) {
    size_t count = 0;
    for (Scene* scene : world.Scenes().RunningScenes()) {
        for (SceneObject* root : scene->RootObjects()) {
            for (Component* component : root->GetComponentsInChildren<Component>())
                count += component->IsActiveAndEnabled() ? 1 : 0;
        }
    }
    return count;
}
}  // namespace

// Reloading a level in single mode: what its teardown makes lands in the incoming scene and runs there.
TEST(SceneManagerTest, ObjectsMadeWhileASingleLoadTearsDownGoToTheIncomingScene) {
    World world;
    world.Scenes().Register(0, "Level",
                            [](Scene& scene) { scene.CreateObject("enemy").AddComponent<LeavesAnEffect>(); });
    world.Scenes().LoadSceneAsync(0);
    world.StepFixed(4);
    const uint64_t firstLevel = world.Scenes().ActiveScene()->Handle();

    // This second load tears down the first "enemy", whose two hooks each make one object in the
    // middle of the change of scenes.
    world.Scenes().LoadSceneAsync(0);
    world.StepFixed(4);
    Scene* level = world.Scenes().ActiveScene();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->Handle(), firstLevel);
    for (const char* name : {"made in OnDisable", "made in OnDestroy"}) {
        SceneObject* made = world.Find(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetScene(), level) << name;
        // Exactly one start: the object was taken up by the running scene and was not started a
        // second time.
        EXPECT_EQ(made->GetComponent<Starter>()->starts, 1) << name;
    }
    // Nothing freed with the old scene is still counted as live.
    EXPECT_EQ(world.LiveComponentCount(), LiveComponentsInRunningScenes(world));
    // Runs on past the change of scenes, so anything still registered from the old one would be
    // reached in these frames.
    world.StepFixed(2);
}

TEST(SceneManagerTest, AThrowingBuilderIsLoggedRunsOnceAndTheLoadCompletes) {
    LogCapture log;
    World world;
    int builds = 0;
    world.Scenes().Register(0, "Broken", [&builds](Scene& scene) {
        ++builds;
        scene.CreateObject("built before the failure");
        throw std::runtime_error("missing asset");
    });
    auto operation = world.Scenes().LoadSceneAsync(0);
    // The exception must not leave the step. Five frames are more than a load needs, so a builder
    // tried again in each frame would push the build count above one.
    for (int frame = 0; frame < 5; ++frame) EXPECT_NO_THROW(world.StepFixed(1)) << "frame " << frame;
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(operation->IsDone());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("missing asset"), std::string::npos);
    // The build target was put back: new objects go to the active scene, which is the loaded one.
    Scene* active = world.Scenes().ActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), "Broken");
    EXPECT_EQ(world.CreateObject("later").GetScene(), active);
    EXPECT_NE(world.Find("built before the failure"), nullptr);
}

TEST(SceneManagerTest, ThrowingCompletionAndSceneCallbacksAreLoggedAndTheOthersRun) {
    LogCapture log;
    SceneManagerFixture f;
    int laterCallbacks = 0;
    // Added ahead of the counting handler, so the count also shows that a throw does not cut off
    // the handlers after it.
    f.world.Scenes().SceneLoaded.Add(
        [](Scene&, LoadSceneMode) { throw std::runtime_error("loaded handler"); });
    f.world.Scenes().SceneLoaded.Add([&laterCallbacks](Scene&, LoadSceneMode) { ++laterCallbacks; });
    auto operation = f.world.Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    operation->OnCompleted([](AsyncOperation&) { throw std::runtime_error("completion handler"); });
    operation->OnCompleted([&laterCallbacks](AsyncOperation&) { ++laterCallbacks; });
    for (int frame = 0; frame < 4; ++frame) EXPECT_NO_THROW(f.world.StepFixed(1));
    ASSERT_TRUE(operation->IsDone());
    // One call from the scene event and one from the completion, each placed behind a handler that
    // threw.
    EXPECT_EQ(laterCallbacks, 2);
    // A callback added after completion runs at once; its failure stays inside the call too.
    EXPECT_NO_THROW(operation->OnCompleted([](AsyncOperation&) { throw 42; }));
    // One error for each throwing callback. The last throws an int, which a handler for
    // std::exception alone would let through.
    EXPECT_EQ(log.Errors().size(), 3u);
}

// The scene-singleton convention: plain (last one wins) and guarded (first one wins).
#include <gtest/gtest.h>

#include "engine/World.h"
#include "foundation/SceneSingleton.h"

using namespace engine;

namespace {

// Checks which instance a scene singleton reports when a second one is created. Controller uses
// the plain form, where the newest instance takes over and the older object stays. Audio uses the
// guarded form, where the first instance stays and the newcomer's object is destroyed on the next
// step.
class Controller : public freefall::SceneSingleton<Controller> {};

class Audio : public freefall::SceneSingleton<Audio, freefall::SceneSingletonForm::Guarded> {
public:
    bool keepAcrossScenes = false;
    bool setUp = false;

protected:
    bool SurvivesSceneChange() const override { return keepAcrossScenes; }
    void OnCreate() override {
        // The base runs first, then the duplicate test, so a newcomer that is about to go leaves
        // before its own set-up.
        SceneSingleton::OnCreate();
        if (IsDuplicate()) return;
        setUp = true;
    }
};

TEST(SceneSingletonTest, PlainFormTheLastOneCreatedWinsAndADestroyedOneIsAbsent) {
    World world(WorldOptions{.seed = 1});
    EXPECT_FALSE(Controller::Exists());
    Controller& first = world.CreateObject("a").AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), &first);
    Controller& second = world.CreateObject("b").AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), &second);
    EXPECT_TRUE(first.Owner().ActiveSelf()) << "the plain form destroys nothing";
    world.Destroy(second.Owner());
    // Destruction is deferred, so a step has to pass before the instance is gone.
    world.StepFixed(1);
    EXPECT_FALSE(Controller::Exists());
    EXPECT_EQ(Controller::Instance(), nullptr);
}

TEST(SceneSingletonTest, GuardedFormTheFirstOneWinsAndTheNewcomerDestroysItsObject) {
    World world(WorldOptions{.seed = 1});
    SceneObject& firstObject = world.CreateObject("first");
    Audio& first = firstObject.AddComponent<Audio>();
    SceneObject& secondObject = world.CreateObject("second");
    Audio& second = secondObject.AddComponent<Audio>();
    // Taken before the step, because the plain reference must not be used once the object is
    // destroyed.
    Ref<SceneObject> secondRef(secondObject);
    EXPECT_EQ(Audio::Instance(), &first);
    EXPECT_TRUE(first.setUp);
    EXPECT_FALSE(second.setUp);
    world.StepFixed(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Audio::Instance(), &first);
}

TEST(SceneSingletonTest, GuardedFormKeepsItsObjectAcrossScenesWhenAuthoredTo) {
    World world(WorldOptions{.seed = 1});
    SceneObject& host = world.CreateObject("audio");
    // Stays inactive while the flag is set, since keepAcrossScenes starts as false and must be
    // true by the time the object is activated.
    host.SetActive(false);
    host.AddComponent<Audio>().keepAcrossScenes = true;
    host.SetActive(true);
    EXPECT_EQ(host.GetScene(), &world.Scenes().PersistentScene());
}

}  // namespace

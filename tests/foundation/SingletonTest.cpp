// Singleton<T>: the four attribute modes, lazy creation and the quit signal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/World.h"
#include "foundation/Singleton.h"

using namespace engine;
using namespace VelmoraTools::Core::DesignPatterns;

namespace singleton_test {

// No attribute: Enable, Ignore, Enable, Component.
class PlainManager : public Singleton<PlainManager> {
public:
    // Static, so the count outlives the instance being destroyed; it also carries over between
    // tests, so a test that reads it sets it to zero first.
    static inline int uninstantiated = 0;

protected:
    void OnUninstantiate() override { ++uninstantiated; }
};

// The newest instance takes over and the older one's whole object is destroyed; the survivor is
// kept across scenes.
class MenuLike : public Singleton<MenuLike> {
public:
    static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{
        SurviveSceneChangeMode::Enable, MultipleInstanceMode::Replace, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
};

// The first instance stays, the newcomer's whole object is destroyed, and the survivor remains in
// the active scene.
class LevelLike : public Singleton<LevelLike> {
public:
    static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{
        SurviveSceneChangeMode::Disable, MultipleInstanceMode::Ignore, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
};

// With automatic creation off, Instance returns null until a component is added or Instantiate is
// called.
class CameraLike : public Singleton<CameraLike> {
public:
    static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{
        SurviveSceneChangeMode::Disable, MultipleInstanceMode::Replace, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
};

// Has no attribute, so it shows the defaults for a second instance: the first one stays and only
// the newcomer's component is removed.
class IgnoreComponentOnly : public Singleton<IgnoreComponentOnly> {};

class ReplaceComponentOnly : public Singleton<ReplaceComponentOnly> {
public:
    static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{SurviveSceneChangeMode::Disable,
                                                            MultipleInstanceMode::Replace,
                                                            AutoCreateMode::Enable, DestroyMode::Component};
};

// A base's attribute applies to the classes derived from it.
template <class T>
class DisabledBase : public Singleton<T> {
public:
    static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{SurviveSceneChangeMode::Disable,
                                                            MultipleInstanceMode::Ignore,
                                                            AutoCreateMode::Disable, DestroyMode::Component};
};
class FromBase : public DisabledBase<FromBase> {};

// Relies on the default automatic creation; the quit test needs it, as null after the quit signal
// would prove nothing for a type that never creates itself.
class QuitManager : public Singleton<QuitManager> {};

}  // namespace singleton_test

using namespace singleton_test;

namespace {

WorldOptions Headless() {
    return WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60, .headless = true};
}

// What is left after a second instance was added. The values are filled in by position, both in
// AddSecondInstance and in the table of cases, so the order of these members matters.
struct SecondInstanceOutcome {
    bool registeredIsSecond;
    bool firstObjectAlive;
    bool firstComponentAlive;
    bool secondObjectAlive;
    bool secondComponentAlive;
    bool operator==(const SecondInstanceOutcome&) const = default;
};

// Lets googletest print readable values on a mismatch. It has to stay in the same namespace as the
// struct to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SecondInstanceOutcome& o) {
    return out << "{registeredIsSecond=" << o.registeredIsSecond << " firstObject=" << o.firstObjectAlive
               << " firstComponent=" << o.firstComponentAlive << " secondObject=" << o.secondObjectAlive
               << " secondComponent=" << o.secondComponentAlive << "}";
}

// One instance in a scene, a second one added, a frame for the deferred destruction.
template <class T>
SecondInstanceOutcome AddSecondInstance() {
    // The world ends with this function, which is why the result holds plain flags and no
    // references to objects.
    World world(Headless());
    SceneObject& firstObject = world.CreateObject("first");
    T& first = firstObject.AddComponent<T>();
    SceneObject& secondObject = world.CreateObject("second");
    T& second = secondObject.AddComponent<T>();
    // The Refs are taken before the step, because the plain references above may point to
    // destroyed objects after it.
    Ref<SceneObject> firstObjectRef(firstObject), secondObjectRef(secondObject);
    Ref<T> firstRef(first), secondRef(second);
    world.StepFixed(1);
    // The extra test of secondRef matters when the second instance is gone: if Instance returned
    // null too, two null pointers would compare as equal and the flag would be wrongly true.
    return {T::Instance() == secondRef.Get() && secondRef, static_cast<bool>(firstObjectRef),
            static_cast<bool>(firstRef), static_cast<bool>(secondObjectRef), static_cast<bool>(secondRef)};
}

TEST(SingletonTest, SecondInstanceFollowsTheMultipleInstanceAndDestroyModes) {
    struct Case {
        const char* name;
        std::function<SecondInstanceOutcome()> run;
        SecondInstanceOutcome expected;
    };
    // Each expected row reads: second is registered, first object, first component, second object,
    // second component. For Ignore+Component, {false, true, true, true, false} means that the
    // first stays registered and the second object lives on without its component.
    const Case cases[] = {
        {"Replace+WholeObject: the first object goes",
         AddSecondInstance<MenuLike>,
         {true, false, false, true, true}},
        {"Ignore+WholeObject: the newcomer's object goes",
         AddSecondInstance<LevelLike>,
         {false, true, true, false, false}},
        {"Ignore+Component: only the newcomer's component goes",
         AddSecondInstance<IgnoreComponentOnly>,
         {false, true, true, true, false}},
        {"Replace+Component: only the first component goes",
         AddSecondInstance<ReplaceComponentOnly>,
         {true, true, false, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(SingletonTest, LazyCreationNamesTheObjectAfterTheClassAndKeepsItAcrossScenes) {
    World world(Headless());
    // No component was added, so this call creates both the object and the component.
    PlainManager* created = PlainManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Owner().Name(), "singleton_test::PlainManager");
    EXPECT_EQ(created->Owner().GetScene(), &world.Scenes().PersistentScene());
    EXPECT_EQ(PlainManager::Instance(), created) << "asking again returns the same one";
}

TEST(SingletonTest, AutoCreateDisabledYieldsNullAndCreatesNothing) {
    World world(Headless());
    // Counted before the calls, so that an object made by mistake would show up as a difference.
    const size_t before = world.Scenes().ActiveScene()->RootCount();
    EXPECT_EQ(CameraLike::Instance(), nullptr);
    EXPECT_EQ(FromBase::Instance(), nullptr) << "the attribute is read from the base";
    EXPECT_EQ(world.Scenes().ActiveScene()->RootCount(), before);
    EXPECT_EQ(world.Scenes().PersistentScene().RootCount(), 0u);
}

TEST(SingletonTest, InstantiateCreatesEvenWhenAutoCreationIsDisabled) {
    World world(Headless());
    SceneObject& host = world.CreateObject("menus");
    // Puts the component on the given host instead of a new object, and registers it, so Instance
    // finds it afterwards.
    CameraLike* created = CameraLike::Instantiate(nullptr, &host);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(&created->Owner(), &host);
    EXPECT_EQ(CameraLike::Instance(), created);
}

TEST(SingletonTest, SurviveSceneChangeModeDecidesWhereTheInstanceLives) {
    World world(Headless());
    SceneObject& menuObject = world.CreateObject("menu");
    menuObject.AddComponent<MenuLike>();
    SceneObject& levelObject = world.CreateObject("level");
    levelObject.AddComponent<LevelLike>();
    // Holds without a step in between: the object is moved as soon as the component is added to
    // it.
    EXPECT_EQ(menuObject.GetScene(), &world.Scenes().PersistentScene());
    EXPECT_EQ(levelObject.GetScene(), world.Scenes().ActiveScene());
}

TEST(SingletonTest, DestroyingTheRegisteredInstanceClearsItAndCallsOnUninstantiate) {
    World world(Headless());
    // Clears the static count, which instances destroyed in other tests may have raised.
    PlainManager::uninstantiated = 0;
    PlainManager* first = PlainManager::Instance();
    ASSERT_NE(first, nullptr);
    PlainManager::Uninstantiate(true);
    // The removal takes effect during the step, so the hook's count is read after it.
    world.StepFixed(1);
    EXPECT_EQ(PlainManager::uninstantiated, 1);
    // Creates a new instance, since the old one is gone; the count stays at 1 because creating one
    // does not call the hook.
    PlainManager* second = PlainManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PlainManager::uninstantiated, 1);
}

TEST(SingletonTest, AfterTheQuitSignalADestroyedSingletonIsNotCreatedAgain) {
    World world(Headless());
    // The instance has to exist before the quit signal, as none would be created after it.
    ASSERT_NE(QuitManager::Instance(), nullptr);
    Application::RequestQuit();
    EXPECT_NE(QuitManager::Instance(), nullptr) << "a live instance is still returned";
    QuitManager::Uninstantiate(true);
    world.StepFixed(1);
    // Counted once the old object is gone, so an unwanted new one would raise the number.
    const size_t persistentRoots = world.Scenes().PersistentScene().RootCount();
    EXPECT_EQ(QuitManager::Instance(), nullptr);
    EXPECT_EQ(world.Scenes().PersistentScene().RootCount(), persistentRoots);
    // Clears the quit signal, which is shared state and would otherwise stop creation in later
    // tests; the last check shows that creation works again.
    Application::Reset();
    EXPECT_NE(QuitManager::Instance(), nullptr);
}

}  // namespace

// The event bus: one instance per event class, listeners in order, the second-Bind error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventBus.h"
#include "foundation/EventBusAction.h"
#include "tests/LogCapture.h"

using namespace VelmoraTools;

namespace bus_test {
// The class itself is the key on the bus: LevelFinished and LevelStarted share the same base and
// have no members, yet get separate instances.
class LevelFinished : public EventBusAction<> {};
class LevelStarted : public EventBusAction<> {};
class ScoreChanged : public EventBusAction<int> {};
}  // namespace bus_test

using namespace bus_test;

namespace {

// Plain functions cannot capture, so they record their calls here, and a test has to clear the
// list before it counts.
std::vector<std::string> calls;
void Counted() {
    calls.push_back("counted");
}
void Other() {
    calls.push_back("other");
}

TEST(EventBusTest, GetReturnsOneInstancePerEventClass) {
    LevelFinished& first = EventBus::Get<LevelFinished>();
    EXPECT_EQ(&EventBus::Get<LevelFinished>(), &first);
    // The two classes are unrelated, so their addresses can be compared only as void pointers.
    EXPECT_NE(static_cast<void*>(&EventBus::Get<LevelStarted>()), static_cast<void*>(&first));
    EventBusHub separate;
    EXPECT_NE(&separate.Get<LevelFinished>(), &first) << "each hub keeps its own instances";
}

TEST(EventBusTest, ListenersRunInOrderAndRemovalTakesOutOneRegistration) {
    EventBusHub hub;
    LevelFinished& event = hub.Get<LevelFinished>();
    calls.clear();
    event.Invoke();
    EXPECT_TRUE(calls.empty()) << "no listeners: nothing happens";

    event.AddListener(&Counted);
    event.AddListener(&Other);
    event.AddListener(&Counted);
    // The list is counted, other, counted. The result below shows that the last matching
    // registration goes, since removing the first would leave other before counted.
    event.RemoveListener(&Counted);
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"counted", "other"}));

    calls.clear();
    event.RemoveAllListener();
    event.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(EventBusTest, OneArgumentEventsPassTheirValue) {
    EventBusHub hub;
    std::vector<int> seen;
    auto& event = hub.Get<ScoreChanged>();
    // A lambda cannot be found again by its address as the functions above can, so AddListener
    // returns a token that RemoveListener takes.
    const auto token = event.AddListener([&seen](int score) { seen.push_back(score); });
    event.Invoke(3);
    event.RemoveListener(token);
    event.Invoke(4);
    // The value 4 was sent after the removal and must not arrive.
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST(EventBusTest, ASecondBindKeepsTheInstanceAndLogsTheError) {
    EventBusHub hub;
    // The first Bind creates the instance, and capturing starts after it, so the log holds the
    // second call alone.
    LevelFinished& bound = hub.Bind<LevelFinished>();
    LogCapture log;
    EXPECT_EQ(&hub.Bind<LevelFinished>(), &bound);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"EventBusAction already registered for type bus_test::LevelFinished"});
    // Get finds what Bind created instead of making another instance.
    EXPECT_EQ(&hub.Get<LevelFinished>(), &bound);
}

TEST(EventBusTest, BindTakesTheEventClassAtRunTime) {
    EventBusHub hub;
    // Classes picked from a table at run time, not named at the call.
    const std::vector<EventBusActionClass> classes = {EventBusActionClass::Of<LevelFinished>(),
                                                      EventBusActionClass::Of<ScoreChanged>()};
    std::vector<BaseEventBusAction*> bound;
    for (const EventBusActionClass& eventClass : classes) {
        // Asking must not create the instance, or the first Bind below would already count as a
        // second one.
        EXPECT_FALSE(hub.IsBound(eventClass.Type()));
        bound.push_back(&hub.Bind(eventClass));
        EXPECT_TRUE(hub.IsBound(eventClass.Type()));
    }
    // The run-time Bind returns a base reference, so a cast is needed to see the real class.
    EXPECT_NE(dynamic_cast<LevelFinished*>(bound[0]), nullptr) << "the instance is of the class asked for";
    EXPECT_NE(dynamic_cast<ScoreChanged*>(bound[1]), nullptr);
    // Both forms of Get reach the instance made by the run-time Bind, so type and class value lead
    // to the same entry.
    EXPECT_EQ(static_cast<BaseEventBusAction*>(&hub.Get<LevelFinished>()), bound[0]);
    EXPECT_EQ(&hub.Get(classes[1]), bound[1]);

    LogCapture log;
    EXPECT_EQ(&hub.Bind(classes[0]), bound[0]);
    // The template form also notices an instance that was bound at run time, so each of these two
    // calls logs one error.
    EXPECT_EQ(static_cast<BaseEventBusAction*>(&hub.Bind<ScoreChanged>()), bound[1]);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "EventBusAction already registered for type bus_test::LevelFinished",
                                "EventBusAction already registered for type bus_test::ScoreChanged"}));
}

}  // namespace

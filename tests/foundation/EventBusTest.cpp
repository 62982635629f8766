// The event bus: one instance per event class, listeners in order, the second-Bind error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventBus.h"
#include "foundation/EventBusAction.h"
#include "tests/LogCapture.h"

using namespace VelmoraTools;

namespace bus_test {
class LevelFinished : public EventBusAction<> {};
class LevelStarted : public EventBusAction<> {};
class ScoreChanged : public EventBusAction<int> {};
}  // namespace bus_test

using namespace bus_test;

namespace {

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
    const auto token = event.AddListener([&seen](int score) { seen.push_back(score); });
    event.Invoke(3);
    event.RemoveListener(token);
    event.Invoke(4);
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST(EventBusTest, ASecondBindKeepsTheInstanceAndLogsTheError) {
    EventBusHub hub;
    LevelFinished& bound = hub.Bind<LevelFinished>();
    LogCapture log;
    EXPECT_EQ(&hub.Bind<LevelFinished>(), &bound);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"EventBusAction already registered for type bus_test::LevelFinished"});
    EXPECT_EQ(&hub.Get<LevelFinished>(), &bound);
}

}  // namespace

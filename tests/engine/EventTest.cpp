/*
 * Fixes the contract of Event, an ordered list of callbacks, and of OneShotEvent, which empties
 * itself before it calls. Tests register object methods, free functions and lambdas that append to
 * the fixture's log, invoke the event and compare the log with the exact order expected. Much of
 * the weight lies on changes made from inside a callback: adding, removing, clearing, nested
 * invoking and destroying the event. The last tests cover targets that have died and callbacks
 * that throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "tests/LogCapture.h"

namespace engine {
namespace {

// Records who was called, in order.
struct Listener {
    // Points at the fixture's log without owning it, so several listeners write into one sequence
    // and their order can be compared.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnEvent(int value) { log->push_back(name + std::to_string(value)); }
    void OnOther(int value) { log->push_back(name + "other" + std::to_string(value)); }
    void OnConst(int value) const { log->push_back(name + "const" + std::to_string(value)); }
};

// A plain function carries no state, so the free callbacks reach the current test's log through
// this global. SetUp points it at the log and TearDown clears it before the fixture is destroyed.
std::vector<std::string>* g_freeLog = nullptr;
void FreeCallback(int value) {
    g_freeLog->push_back("free" + std::to_string(value));
}
void OtherFreeCallback(int value) {
    g_freeLog->push_back("otherfree" + std::to_string(value));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_freeLog = &log; }
    void TearDown() override { g_freeLog = nullptr; }
    // GoogleTest builds a new fixture for each test, so the log starts empty.
    std::vector<std::string> log;
    Listener a{&log, "A"};
    Listener b{&log, "B"};
    using Calls = std::vector<std::string>;
};

TEST_F(EventTest, CallsInRegistrationOrder) {
    Event<int> event;
    event.Add(&a, &Listener::OnEvent);
    event.Add(&FreeCallback);
    event.Add([this](int v) { log.push_back("lambda" + std::to_string(v)); });
    event.Add(&b, &Listener::OnEvent);
    event.Add(&a, &Listener::OnConst);
    event.Invoke(1);
    EXPECT_EQ(log, (Calls{"A1", "free1", "lambda1", "B1", "Aconst1"}));
    EXPECT_EQ(event.Count(), 5);
}

TEST_F(EventTest, RemoveTakesOutTheMostRecentMatchingRegistration) {
    Event<int> event;
    event.Add(&a, &Listener::OnEvent);
    event.Add(&b, &Listener::OnEvent);
    event.Add(&a, &Listener::OnEvent);
    // The order tells which one went: taking out the first A would leave B0, A0, while taking out
    // the last leaves A0, B0.
    event.Remove(&a, &Listener::OnEvent);
    event.Invoke(0);
    EXPECT_EQ(log, (Calls{"A0", "B0"}));
    EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventTest, RemoveMatchesObjectAndMethodTogether) {
    Event<int> event;
    event.Add(&a, &Listener::OnEvent);
    event.Add(&a, &Listener::OnOther);
    event.Add(&b, &Listener::OnEvent);
    event.Add(&FreeCallback);
    event.Add(&OtherFreeCallback);

    event.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    event.Remove(&a, &Listener::OnOther);
    event.Remove(&FreeCallback);
    event.Invoke(2);
    EXPECT_EQ(log, (Calls{"A2", "B2", "otherfree2"}));
}

TEST_F(EventTest, ConstMethodsAddAndRemoveByEquality) {
    Event<int> event;
    const Listener& constA = a;
    event.Add(&constA, &Listener::OnConst);
    event.Add(&a, &Listener::OnConst);
    // The two registrations differ only in the constness of the pointer they were added with.
    // Either form must match both, so two removals empty the list.
    event.Remove(&a, &Listener::OnConst);
    EXPECT_EQ(event.Count(), 1);
    event.Remove(&constA, &Listener::OnConst);
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, LambdaTokensRemoveTheirOwnLambda) {
    Event<int> event;
    const auto first = event.Add([this](int) { log.push_back("first"); });
    const auto second = event.Add([this](int) { log.push_back("second"); });
    EXPECT_NE(first, second);
    EXPECT_NE(first, Event<int>::INVALID_TOKEN);
    event.Remove(first);
    event.Remove(first);  // already gone: nothing else is removed
    event.Invoke(0);
    EXPECT_EQ(log, (Calls{"second"}));
    event.Remove(second);
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, EmptyCallbacksAreRefused) {
    Event<int> event;
    EXPECT_EQ(event.Add(std::function<void(int)>{}), Event<int>::INVALID_TOKEN);
    // The casts choose the overload, since a bare nullptr names neither a Listener nor a function
    // type.
    event.Add(static_cast<Listener*>(nullptr), &Listener::OnEvent);
    event.Add(static_cast<void (*)(int)>(nullptr));
    EXPECT_TRUE(event.Empty());
    event.Invoke(1);  // an empty list is fine
}

TEST_F(EventTest, CallbacksAddedDuringInvokeWaitForTheNextInvoke) {
    Event<int> event;
    event.Add([&](int v) {
        log.push_back("outer" + std::to_string(v));
        // Adding only when v is 1 keeps the second Invoke from registering B again. The first
        // Invoke must not reach B although it is already in the list.
        if (v == 1) event.Add(&b, &Listener::OnEvent);
    });
    event.Invoke(1);
    EXPECT_EQ(log, (Calls{"outer1"}));
    event.Invoke(2);
    EXPECT_EQ(log, (Calls{"outer1", "outer2", "B2"}));
}

TEST_F(EventTest, CallbacksRemovedDuringInvokeAreSkippedIfNotYetRun) {
    Event<int> event;
    // Declared ahead of the lambda so it can be captured by reference; Add has filled it in by the
    // time Invoke runs the lambda.
    Event<int>::Token selfToken = 0;
    event.Add(&a, &Listener::OnEvent);
    selfToken = event.Add([&](int) {
        log.push_back("remover");
        event.Remove(&a, &Listener::OnEvent);  // already ran: unaffected this time
        event.Remove(&b, &Listener::OnEvent);  // not yet run: skipped
        event.Remove(selfToken);               // removing itself while running is safe
    });
    event.Add(&b, &Listener::OnEvent);
    event.Add(&FreeCallback);
    event.Invoke(3);
    EXPECT_EQ(log, (Calls{"A3", "remover", "free3"}));
    // Of four registrations, A, the remover itself and B are gone; only FreeCallback is left.
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventTest, ClearDuringInvokeStopsTheRest) {
    Event<int> event;
    event.Add([&](int) { event.Clear(); });
    event.Add(&a, &Listener::OnEvent);
    event.Invoke(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, ListDestroyedByItsOwnCallbackStopsSafely) {
    auto event = std::make_unique<Event<int>>();
    // The reset destroys the list and the stored lambda while Invoke is still on the stack, so
    // once the callback returns Invoke must learn that the list is gone without reading any of its
    // members.
    event->Add([&](int) { event.reset(); });
    event->Add(&a, &Listener::OnEvent);
    event->Invoke(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, NestedInvokeSeesTheSameList) {
    Event<int> event;
    event.Add([&](int v) {
        log.push_back("n" + std::to_string(v));
        // The inner Invoke runs to its end before the outer one goes on: n1, then n0 and A0 from
        // inside, then A1. Passing v - 1 ends the recursion at 0.
        if (v > 0) event.Invoke(v - 1);
    });
    event.Add(&a, &Listener::OnEvent);
    event.Invoke(1);
    EXPECT_EQ(log, (Calls{"n1", "n0", "A0", "A1"}));
}

TEST_F(EventTest, OneShotClearsBeforeCalling) {
    OneShotEvent<int> event;
    int countSeenInside = -1;
    // Declared before it is assigned because the lambda adds itself again by this name.
    std::function<void(int)> readd;
    readd = [&](int v) {
        countSeenInside = event.Count();
        log.push_back("readd" + std::to_string(v));
        event.Add(readd);
    };
    event.Add(readd);
    event.Add(&a, &Listener::OnEvent);

    event.Invoke(1);
    // The list is already empty when the first callback runs, which is what lets a callback
    // register for the next Invoke without being wiped afterwards.
    EXPECT_EQ(countSeenInside, 0);
    EXPECT_EQ(log, (Calls{"readd1", "A1"}));
    EXPECT_EQ(event.Count(), 1);  // only the callback that added itself again

    event.Invoke(2);
    EXPECT_EQ(log, (Calls{"readd1", "A1", "readd2"}));
    EXPECT_TRUE(event.IsOneShot());
}

TEST_F(EventTest, OneShotRemovalDuringInvokeCancelsPendingCallback) {
    OneShotEvent<int> event;
    // The list has already been emptied here, so Remove must also reach the callbacks still
    // waiting in the running Invoke.
    event.Add([&](int) { event.Remove(&b, &Listener::OnEvent); });
    event.Add(&b, &Listener::OnEvent);
    event.Add(&a, &Listener::OnEvent);
    event.Invoke(4);
    EXPECT_EQ(log, (Calls{"A4"}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, CopiesAreIndependent) {
    Event<int> original;
    original.Add(&a, &Listener::OnEvent);
    // The copy takes the registrations made so far, so A stays in it after being removed from the
    // original. The original is then empty, and Invoke(6) logs nothing.
    Event<int> copy = original;
    copy.Add(&b, &Listener::OnEvent);
    original.Remove(&a, &Listener::OnEvent);
    copy.Invoke(5);
    original.Invoke(6);
    EXPECT_EQ(log, (Calls{"A5", "B5"}));

    OneShotEvent<int> oneShot;
    // The one-shot mode travels with the copy, even into a variable of the plain Event type.
    Event<int> oneShotCopy = oneShot;
    EXPECT_TRUE(oneShotCopy.IsOneShot());
}

TEST_F(EventTest, OperatorsAddAndRemove) {
    Event<int> event;
    event += &FreeCallback;
    const auto token = event.Add([this](int) { log.push_back("l"); });
    event.Invoke(1);
    event -= &FreeCallback;
    event -= token;
    EXPECT_TRUE(event.Empty());
    EXPECT_EQ(log, (Calls{"free1", "l"}));
}

TEST_F(EventTest, ReferenceArgumentsAreNotCopied) {
    // Both callbacks append to the caller's string; a copy made on the way would lose one or both
    // letters.
    Event<std::string&> event;
    event.Add([](std::string& s) { s += "x"; });
    event.Add([](std::string& s) { s += "y"; });
    std::string text;
    event.Invoke(text);
    EXPECT_EQ(text, "xy");
}

// A target type that opts into liveness the way engine objects do: the probe captures a
// shared flag, never the target itself.
struct MortalTarget {
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int calls = 0;
    void Hit() { ++calls; }
};
// No test calls this by name: Add has to find it by argument-dependent lookup, so it must stay in
// the namespace of MortalTarget. The returned probe shares ownership of the flag, so it can still
// be asked after the target's memory is freed.
auto CallbackLivenessProbe(const MortalTarget* target) {
    return [alive = target->alive] { return *alive; };
}

TEST_F(EventTest, DeadTargetsAreSkippedAndDropped) {
    Event<> event;
    MortalTarget living;
    auto dying = std::make_unique<MortalTarget>();
    const auto flag = dying->alive;
    event.Add(dying.get(), &MortalTarget::Hit);
    event.Add(&living, &MortalTarget::Hit);
    event.Invoke();
    EXPECT_EQ(dying->calls, 1);

    *flag = false;
    dying.reset();  // memory gone: the probe must not touch it
    event.Invoke();
    // The living target was called both times, and the dead one's registration was dropped by the
    // second Invoke, leaving one.
    EXPECT_EQ(living.calls, 2);
    EXPECT_EQ(event.Count(), 1);
}

// A failing callback is logged and ends only its own call; the rest of the list still runs.
TEST_F(EventTest, ThrowingCallbacksAreLoggedAndTheOthersStillRun) {
    LogCapture capture;
    Event<int> event;
    event.Add([](int) { throw std::runtime_error("handler broke"); });
    event.Add(&a, &Listener::OnEvent);
    // An int is not a std::exception, so catching only that type would let this one escape from
    // Invoke.
    event.Add([](int) { throw 7; });
    event.Add(&b, &Listener::OnEvent);
    OneShotEvent<int> once;
    once.Add([](int) { throw std::runtime_error("one-shot broke"); });
    once.Add(&a, &Listener::OnOther);
    EXPECT_NO_THROW(event.Invoke(1));
    EXPECT_NO_THROW(once.Invoke(2));
    EXPECT_EQ(log, (Calls{"A1", "B1", "Aother2"}));
    const auto errors = capture.Errors();
    // Errors come in the order thrown: two from the first event and one from the one-shot. The
    // thrown int is the middle one, and only its presence is checked.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("handler broke"), std::string::npos);
    EXPECT_NE(errors[2].find("one-shot broke"), std::string::npos);
    EXPECT_TRUE(once.Empty());
}

}  // namespace
}  // namespace engine

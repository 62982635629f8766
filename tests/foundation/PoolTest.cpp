// The object pool: copy names, prewarming, first-in-first-out reuse, return by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/PoolStats.h"
#include "engine/World.h"
#include "engine/render/DeveloperCounters.h"
#include "foundation/Pool.h"
#include "tests/LogCapture.h"

using namespace engine;
using freefall::Pool;

namespace {

// The world is declared first because members are built in order and the pool and template are
// made in it. A step is 1/60 second.
struct PoolFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    Pool& pool = world.CreateObject("Pool").AddComponent<Pool>();
    SceneObject& enemy = world.CreateTemplate("Enemy");
};

// Lists the names in child order, so comparing the result checks which copies exist and how they
// are arranged.
std::vector<std::string> ChildNames(const SceneObject& holder) {
    std::vector<std::string> names;
    for (size_t i = 0; i < holder.ChildCount(); ++i) names.push_back(holder.Child(i)->Name());
    return names;
}

TEST(PoolTest, TheLastPoolCreatedIsTheInstance) {
    PoolFixture f;
    EXPECT_EQ(Pool::Instance(), &f.pool);
    // The newer pool takes over the static instance even though the first is still alive.
    Pool& later = f.world.CreateObject("Pool 2").AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), &later);
}

TEST(PoolTest, TheFirstCreateMakesTheHolderAndAnActiveCopyNumberedZero) {
    PoolFixture f;
    SceneObject* copy = f.pool.Create(f.enemy);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(f.pool.Owner().ChildCount(), 1u);
    SceneObject* holder = f.pool.Owner().Child(0);
    EXPECT_EQ(holder->Name(), "Pool Enemy");
    EXPECT_EQ(copy->Name(), "Enemy |0");
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_TRUE(f.pool.PoolExists(f.enemy));
}

// Notes its owner's name while OnCreate runs. A name set after the copy was built would come too
// late and leave the template's name here.
class NameWitness : public Component {
public:
    std::string nameAtCreate;

protected:
    void OnCreate() override { nameAtCreate = Owner().Name(); }
};

TEST(PoolTest, ACopySeesItsPoolNameFromItsFirstHook) {
    PoolFixture f;
    f.enemy.AddComponent<NameWitness>();
    SceneObject* copy = f.pool.Create(f.enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<NameWitness>()->nameAtCreate, "Enemy |0");
}

TEST(PoolTest, PrewarmingTopsUpToTheCountAndNeverShrinks) {
    PoolFixture f;
    for (int i = 0; i < 3; ++i) f.pool.Create(f.enemy);
    // The target counts the copies already handed out: three exist, so two more are made, switched
    // off and queued as numbers 3 and 4.
    f.pool.PrewarmPool(f.enemy, 5);
    const Pool::PoolData* data = f.pool.FindPool(f.enemy);
    ASSERT_NE(data, nullptr);
    // The index is the number the next new copy will carry, so it also tells how many copies were
    // made.
    EXPECT_EQ(data->NextIndex(), 5);
    ASSERT_EQ(data->Destroyed.Count(), 2u);
    EXPECT_EQ(data->Destroyed[0]->Name(), "Enemy |3");
    EXPECT_EQ(data->Destroyed[1]->Name(), "Enemy |4");
    EXPECT_FALSE(data->Destroyed[0]->ActiveSelf());
    // Five copies exist already, so a target of 2 makes none and drops none.
    f.pool.PrewarmPool(f.enemy, 2);
    EXPECT_EQ(data->NextIndex(), 5);
    EXPECT_EQ(ChildNames(*data->Parent),
              (std::vector<std::string>{"Enemy |0", "Enemy |1", "Enemy |2", "Enemy |3", "Enemy |4"}));
}

TEST(PoolTest, TheAuthoredPrewarmListRunsOnThePoolsFirstFrame) {
    World world(WorldOptions{.seed = 1});
    SceneObject& cloud = world.CreateTemplate("Cloud");
    SceneObject& host = world.CreateObject("Pool");
    // The host stays off while its component is added and the list filled, so the pool starts with
    // the list in place.
    host.SetActive(false);
    Pool& pool = host.AddComponent<Pool>();
    pool._prewarmPoolDatas.push_back({Ref<SceneObject>(cloud), 4});
    host.SetActive(true);
    // Switching the host on does not prewarm yet; the copies appear once a frame has run.
    EXPECT_FALSE(pool.PoolExists(cloud));
    world.StepFixed(1);
    ASSERT_TRUE(pool.PoolExists(cloud));
    EXPECT_EQ(pool.FindPool(cloud)->Destroyed.Count(), 4u);
}

TEST(PoolTest, ReturnedCopiesAreReusedFirstInFirstOutAndKeepTheirNames) {
    PoolFixture f;
    SceneObject* first = f.pool.Create(f.enemy);
    SceneObject* second = f.pool.Create(f.enemy);
    f.pool.Remove(*first);
    EXPECT_FALSE(first->ActiveSelf());
    // The queue holds one copy, so it is switched on and handed out under its old number instead
    // of making number 2.
    SceneObject* third = f.pool.Create(f.enemy);
    EXPECT_EQ(third, first);
    EXPECT_EQ(third->Name(), "Enemy |0");
    EXPECT_TRUE(third->ActiveSelf());

    // The order of return decides, not the number in the name: second goes back before third, so
    // it leaves the queue first.
    f.pool.Remove(*second);
    f.pool.Remove(*third);
    EXPECT_EQ(f.pool.Create(f.enemy), second) << "the oldest returned copy comes out first";
    EXPECT_EQ(f.pool.Create(f.enemy), third);
    // Five requests were served by two copies, so the next new one would still be number 2.
    EXPECT_EQ(f.pool.FindPool(f.enemy)->NextIndex(), 2);
}

TEST(PoolTest, ReturnByNameUsesTheWholeTemplateNameAndMendsBarsToBlanks) {
    struct Case {
        const char* templateName;
        const char* poolName;
        const char* firstCopyName;
    };
    // The bar splits a copy's name into pool name and number. A bar inside the template name would
    // split it too early, so "Cloud|Dark" becomes "Cloud Dark" in the pool, the holder and the
    // copies.
    const Case cases[] = {
        {"Enemy", "Enemy", "Enemy |0"},
        {"Big Plane", "Big Plane", "Big Plane |0"},
        {"Cloud|Dark", "Cloud Dark", "Cloud Dark |0"},
    };
    for (const Case& c : cases) {
        PoolFixture f;
        SceneObject& original = f.world.CreateTemplate(c.templateName);
        SceneObject* copy = f.pool.Create(original);
        EXPECT_EQ(f.pool.FindPool(original)->Name, c.poolName);
        EXPECT_EQ(f.pool.FindPool(original)->Parent->Name(), std::string("Pool ") + c.poolName);
        EXPECT_EQ(copy->Name(), c.firstCopyName);
        // No template is passed, so the pool has to be found from the copy's name alone, blanks
        // included.
        f.pool.Remove(*copy);
        EXPECT_FALSE(copy->ActiveSelf()) << c.templateName;
        f.pool.PrewarmPool(original, 2);
        // Slot 0 holds the returned copy, so the one made by prewarming to 2 sits in slot 1 with
        // the next number.
        EXPECT_EQ(f.pool.FindPool(original)->Destroyed[1]->Name(), std::string(c.poolName) + " |1");
    }
}

TEST(PoolTest, ObjectsWithoutAPoolStayActive) {
    PoolFixture f;
    SceneObject& stranger = f.world.CreateObject("Stranger");
    // Without a bar the last character is dropped, so "Enemy!" leads to "Enemy". No such pool
    // exists until the Create further down.
    SceneObject& barless = f.world.CreateObject("Enemy!");  // no bar: "Enemy" is looked up
    SceneObject& other = f.world.CreateObject("Other");
    f.pool.Remove(stranger);
    f.pool.Remove(other, f.enemy);  // the template has no pool yet
    EXPECT_TRUE(stranger.ActiveSelf());
    EXPECT_TRUE(other.ActiveSelf());
    // An empty name has no character to drop and leads to no pool, so the object stays on.
    SceneObject& empty = f.world.CreateObject("");
    f.pool.Remove(empty);
    EXPECT_TRUE(empty.ActiveSelf());

    f.pool.Create(f.enemy);
    f.pool.Remove(barless);
    EXPECT_FALSE(barless.ActiveSelf()) << "a foreign object under a pooled name is queued for reuse";
    // The copy made just above is still out, so the foreign object is the one thing in the queue
    // and comes next.
    EXPECT_EQ(f.pool.Create(f.enemy), &barless);
}

TEST(PoolTest, CreateUnderAParentMovesARecycledCopyThereKeepingItsWorldPlacement) {
    PoolFixture f;
    SceneObject& parent = f.world.CreateObject("Wave");
    parent.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    SceneObject* made = f.pool.Create(f.enemy, &parent);
    EXPECT_EQ(made->Parent(), &parent);
    // A new copy takes the template's local placement, zero, and so stands at x = 5 in the world
    // under this parent.
    EXPECT_EQ(made->GetTransform().LocalPosition(), Vector3(0.0f));
    f.pool.Remove(*made);
    SceneObject& other = f.world.CreateObject("Other");
    SceneObject* recycled = f.pool.Create(f.enemy, &other);
    EXPECT_EQ(recycled, made);
    EXPECT_EQ(recycled->Parent(), &other);
    // The other parent stands at the origin, so keeping x = 5 shows that a recycled copy is moved
    // over with its world position and not reset to local zero.
    EXPECT_EQ(recycled->GetTransform().Position(), Vector3(5.0f, 0.0f, 0.0f));
}

TEST(PoolTest, CreateAtAPlacePutsTheCopyThereInWorldSpace) {
    PoolFixture f;
    // Lifting the pool tells world from local space: a position applied locally under the holder
    // would end at y = 102 instead of 2.
    f.pool.Owner().GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
    SceneObject* copy = f.pool.Create(f.enemy, Vector3(1.0f, 2.0f, 3.0f), Euler({0.0f, 90.0f, 0.0f}));
    EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(copy->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST(PoolTest, RemoveInWaitsScaledGameTime) {
    PoolFixture f;
    f.world.GetTime().SetTimeScale(0.5);
    SceneObject* copy = f.pool.Create(f.enemy);
    f.pool.RemoveIn(*copy, 2.0f);
    f.world.StepSeconds(3.9);
    EXPECT_TRUE(copy->ActiveSelf()) << "2 game seconds at half speed take 4 real seconds";
    // Brings the total to 4.05 real seconds, just past the 4 that the delay takes at half speed.
    f.world.StepSeconds(0.15);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(f.pool.FindPool(f.enemy)->Destroyed.Count(), 1u);
}

TEST(PoolTest, ADelayedRemovalOfADestroyedCopyIsDropped) {
    PoolFixture f;
    SceneObject* copy = f.pool.Create(f.enemy);
    f.pool.RemoveIn(*copy, 0.5f);
    // The copy dies before its half second is up, so when the time comes there is nothing to
    // queue, and the next request has to make a new copy.
    f.world.Destroy(*copy);
    f.world.StepSeconds(1.0);
    EXPECT_EQ(f.pool.FindPool(f.enemy)->Destroyed.Count(), 0u);
    EXPECT_NE(f.pool.Create(f.enemy), nullptr) << "a destroyed copy is never handed out";
}

// One copy, one user: however a copy comes back twice, the pool never hands it to two
// callers, and a delayed return left over from an earlier life never switches it off.
TEST(PoolTest, ACopyIsNeverHandedToTwoUsers) {
    using Step = void (*)(PoolFixture&, SceneObject&);
    const Step byName = [](PoolFixture& f, SceneObject& copy) { f.pool.Remove(copy); };
    const Step byTemplate = [](PoolFixture& f, SceneObject& copy) { f.pool.Remove(copy, f.enemy); };
    // Steps 0.1 second past the delay, so the return has taken place by the time this step of the
    // case ends.
    const Step delayed = [](PoolFixture& f, SceneObject& copy) {
        f.pool.RemoveIn(copy, 0.5f);
        f.world.StepSeconds(0.6);
    };
    const struct {
        const char* name;
        Step first, second;
    } cases[] = {{"name, name", byName, byName},         {"template, name", byTemplate, byName},
                 {"name, template", byName, byTemplate}, {"delayed, name", delayed, byName},
                 {"name, delayed", byName, delayed},     {"delayed, delayed", delayed, delayed}};
    for (const auto& c : cases) {
        PoolFixture f;
        SceneObject* copy = f.pool.Create(f.enemy);
        c.first(f, *copy);
        // Opened after the first return, so it holds just what the second one logs; a warning from
        // the first would go unseen here.
        LogCapture log;
        c.second(f, *copy);
        EXPECT_EQ(log.Warnings(),
                  std::vector<std::string>{
                      "[Pool] Enemy |0 is already back in its pool; the second return is ignored"})
            << c.name;
        // The copy must be queued once. Queued twice, it would come out for both requests below,
        // and a would equal b.
        EXPECT_EQ(f.pool.FindPool(f.enemy)->Destroyed.Count(), 1u) << c.name;
        SceneObject* a = f.pool.Create(f.enemy);
        SceneObject* b = f.pool.Create(f.enemy);
        EXPECT_NE(a, b) << c.name;
        EXPECT_EQ(a, copy) << c.name;
    }
}

TEST(PoolTest, AReturnCancelsThePendingDelayedOne) {
    // Each scenario leaves the copy with a new user while an older RemoveIn is pending.
    using Scenario = void (*)(PoolFixture&, SceneObject&);
    // The first two scenarios return the copy at once with a delayed return pending, the third
    // lets the earlier of two delays run out, and the last asks for a delay when the copy is
    // already queued.
    const struct {
        const char* name;
        Scenario beforeRetake;
    } cases[] = {
        {"returned by name",
         [](PoolFixture& f, SceneObject& copy) {
             f.pool.RemoveIn(copy, 1.0f);
             f.pool.Remove(copy);
         }},
        {"returned by template",
         [](PoolFixture& f, SceneObject& copy) {
             f.pool.RemoveIn(copy, 1.0f);
             f.pool.Remove(copy, f.enemy);
         }},
        {"the earlier of two delayed returns",
         [](PoolFixture& f, SceneObject& copy) {
             // The second request does not push back the first: the copy goes back at 0.25, and
             // that return must also cancel the one due at 1.0.
             f.pool.RemoveIn(copy, 0.25f);
             f.pool.RemoveIn(copy, 1.0f);
             f.world.StepSeconds(0.3);
             EXPECT_FALSE(copy.ActiveSelf());
         }},
        {"asked for while already back",
         [](PoolFixture& f, SceneObject& copy) {
             f.pool.Remove(copy);
             // The copy is already queued, so this request must leave nothing pending that could
             // strike its next user.
             f.pool.RemoveIn(copy, 1.0f);
         }},
    };
    for (const auto& c : cases) {
        PoolFixture f;
        SceneObject* copy = f.pool.Create(f.enemy);
        c.beforeRetake(f, *copy);
        // The queue holds this one copy, so the new user gets the very object that the old request
        // was aimed at. Otherwise the checks below would prove nothing.
        ASSERT_EQ(f.pool.Create(f.enemy), copy) << c.name;
        EXPECT_FALSE(f.pool.HasPendingRemoval(*copy)) << c.name;
        // Longer than the longest delay of 1.0, so a request that survived would have switched the
        // copy off by now.
        f.world.StepSeconds(1.5);
        EXPECT_TRUE(copy->ActiveSelf()) << c.name << ": the new user's copy stays on";
        EXPECT_EQ(f.pool.FindPool(f.enemy)->Destroyed.Count(), 0u) << c.name;
        EXPECT_EQ(f.pool.FindPool(f.enemy)->Alive.size(), 1u) << c.name;
    }
}

TEST(PoolTest, ReturnsInAnyOrderKeepTheHandedOutListExact) {
    PoolFixture f;
    std::vector<SceneObject*> copies;
    for (int i = 0; i < 6; ++i) copies.push_back(f.pool.Create(f.enemy));
    // Takes copies from the middle, the front and the end of the handed-out list, which leaves
    // numbers 2 and 4.
    for (int i : {3, 0, 5, 1}) f.pool.Remove(*copies[i]);
    const Pool::PoolData& data = *f.pool.FindPool(f.enemy);
    ASSERT_EQ(data.Alive.size(), 2u);
    std::vector<SceneObject*> alive = {data.Alive[0].Get(), data.Alive[1].Get()};
    // Both lists are sorted by address because just the membership matters here; the order of the
    // handed-out list may change as copies leave it.
    std::sort(alive.begin(), alive.end());
    std::vector<SceneObject*> expected = {copies[2], copies[4]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(alive, expected);
    for (int i : {4, 2}) f.pool.Remove(*copies[i]);
    EXPECT_TRUE(data.Alive.empty());
    // The copies come out in the order of the two return loops, 3, 0, 5, 1 and then 4, 2, not by
    // number.
    for (int i : {3, 0, 5, 1, 4, 2}) EXPECT_EQ(f.pool.Create(f.enemy), copies[i]) << "first in, first out";
}

TEST(PoolTest, ACopiedPoolStartsEmptyAndLeavesTheOriginalsCopiesAlone) {
    PoolFixture f;
    f.pool._prewarmPoolDatas.push_back({&f.enemy, 2});
    SceneObject* queued = f.pool.Create(f.enemy);
    f.pool.Remove(*queued);
    // Instantiating the host duplicates the pool component. Its authored list must come along, but
    // not its records of copies: shared records would let two pools hand out the same object.
    SceneObject* copiedHost = f.world.Instantiate(f.pool.Owner());
    ASSERT_NE(copiedHost, nullptr);
    Pool* copied = copiedHost->GetComponent<Pool>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->PoolExists(f.enemy));
    EXPECT_EQ(copied->_prewarmPoolDatas.size(), 1u) << "the authored list is copied";
    SceneObject* fromCopy = copied->Create(f.enemy);
    EXPECT_NE(fromCopy, queued);
    // The first parent is the holder and the second the pool's object, so the new copy belongs to
    // the duplicate and not to the original.
    EXPECT_EQ(fromCopy->Parent()->Parent(), copiedHost) << "made under the copy's own holder";
    EXPECT_EQ(f.pool.Create(f.enemy), queued) << "the original still hands out its own copy";
}

}  // namespace

namespace {

// Finds the overlay entry by its label and returns null when no pool is listed. The tests ask
// again after each switch, since the entry comes and goes with the pool.
const engine::DeveloperCounters::Entry* PoolCounter() {
    for (const auto& entry : engine::DeveloperCounters::All())
        if (entry.name == "Pooled copies in use") return &entry;
    return nullptr;
}

}  // namespace

TEST(PoolTest, TheDeveloperOverlayCountsCopiesInUseWhileThePoolIsEnabled) {
    {
        PoolFixture f;
        SceneObject& plane = f.world.CreateTemplate("Plane");
        SceneObject* first = f.pool.Create(f.enemy);
        f.pool.Create(f.enemy);
        f.pool.Create(plane);
        const auto* counter = PoolCounter();
        ASSERT_NE(counter, nullptr);
        // One line sums the copies of all templates in the pool: two enemies and one plane.
        EXPECT_EQ(counter->read(), 3);
        f.pool.Remove(*first);
        EXPECT_EQ(PoolCounter()->read(), 2) << "a returned copy is no longer in use";

        f.pool.Owner().SetActive(false);
        EXPECT_EQ(PoolCounter(), nullptr) << "a disabled pool leaves the overlay";
        f.pool.Owner().SetActive(true);
        ASSERT_NE(PoolCounter(), nullptr);
        // Switching off the pool's object takes away the line but not the records, so the two
        // copies still out are counted when it returns.
        EXPECT_EQ(PoolCounter()->read(), 2);
    }
    // The scope has ended and taken the world and pool with it, so an entry left behind would read
    // from a dead pool.
    EXPECT_EQ(PoolCounter(), nullptr) << "a pool that is gone never leaves a dangling line";
}

TEST(PoolTest, TheHighWaterMarkIsTheMostCopiesOutAtOnceAndOutlivesThePool) {
    // rfind from position 0 matches at the start of the line alone, and the colon keeps a name
    // from matching a longer one that begins the same way.
    const auto reported = [](const std::string& name) {
        const std::vector<std::string> lines = engine::PoolStats::Lines();
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("pool " + name + ":", 0) == 0;
        });
        return found != lines.end() ? *found : std::string("none");
    };
    {
        World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
        Pool& pool = world.CreateObject("Pool").AddComponent<Pool>();
        // The report outlives its pools, so a template name used nowhere else here keeps the
        // figures of other tests out of this line.
        SceneObject& flare = world.CreateTemplate("HighWaterFlare");
        pool.PrewarmPool(flare, 2);  // made, not handed out
        EXPECT_EQ(pool.FindPool(flare)->highWater, 0u);

        std::vector<SceneObject*> out;
        // Uses the two prewarmed copies and makes a third, so three are out at once and the mark
        // rises to 3.
        for (int i = 0; i < 3; ++i) out.push_back(pool.Create(flare));
        pool.Remove(*out[0]);
        pool.Remove(*out[1]);
        pool.Create(flare);  // recycled: two out now, the mark stays at three
        EXPECT_EQ(pool.FindPool(flare)->highWater, 3u);
        EXPECT_EQ(reported("HighWaterFlare"), "pool HighWaterFlare: high-water 3 of 3");

        // Two copies are out and one is queued. These requests take that one and make two more, so
        // five are out and five made. Requests with a parent count toward the mark too.
        for (int i = 0; i < 3; ++i) pool.Create(flare, &world.CreateObject("Parent"));
        EXPECT_EQ(reported("HighWaterFlare"), "pool HighWaterFlare: high-water 5 of 5");
    }
    // The world and its pool are gone; the report keeps what the pool reached.
    EXPECT_EQ(reported("HighWaterFlare"), "pool HighWaterFlare: high-water 5 of 5");
}

/*
 * Drives a real camera through CameraBlender in a stepped world and checks which virtual camera it
 * follows and where it stands along the way. Most tests share one pattern: a step shows camera A,
 * a priority change is picked up on the next step at progress 0, and further steps advance the
 * blend. Because that changing frame adds no progress, Seconds() afterwards measures time in the
 * blend directly. EventLog turns the blender's events into text lines so that their order and
 * number can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/CameraBlenderSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace {

using engine::AnimationCurve;
using engine::CameraBlendDefinition;
using engine::CameraBlendStyle;
using engine::Vector3;
using engine::VirtualCamera;

constexpr int FRAMES_PER_SECOND = 60;

// A real camera with its blender, and virtual cameras placed around it.
struct BlenderRig {
    // The world has to be declared first, since the references below are initialised from it in
    // declaration order.
    engine::World world;
    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    engine::CameraBlender& blender = cameraObject.AddComponent<engine::CameraBlender>();

    // Cameras of equal priority are ranked by recency, so the order of Add calls matters in tests
    // with ties.
    VirtualCamera& Add(const std::string& name, const Vector3& position, int priority, float fov = 60.0f) {
        engine::SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& virtualCamera = object.AddComponent<VirtualCamera>();
        virtualCamera.SetPriority(priority);
        virtualCamera.fieldOfView = fov;
        return virtualCamera;
    }
    Vector3 Position() const { return cameraObject.GetTransform().Position(); }
    // Adding 0.5 rounds to the nearest frame, because the cast alone would drop a frame when the
    // product lands just below a whole number. For example 0.25 s gives 15.5, hence 15 frames, and
    // 0 s gives none. The count assumes the default world steps 1/60 s per frame.
    void Seconds(float seconds) { world.StepFixed(static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5f)); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Records the blender's events as "kind from>to".
struct EventLog {
    std::vector<std::string> lines;
    // The handlers capture this, so a log must stay at its address for as long as the blender can
    // raise events.
    explicit EventLog(engine::CameraBlender& blender) {
        // A missing camera is written as "-", so the first activation reads "activated ->A".
        const auto name = [](VirtualCamera* camera) {
            return camera != nullptr ? camera->Owner().Name() : "-";
        };
        blender.CameraActivated.Add([this, name](VirtualCamera* from, VirtualCamera* to) {
            lines.push_back("activated " + name(from) + ">" + name(to));
        });
        blender.BlendStarted.Add([this, name](VirtualCamera* from, VirtualCamera* to) {
            lines.push_back("started " + name(from) + ">" + name(to));
        });
        blender.BlendFinished.Add([this, name](VirtualCamera* from, VirtualCamera* to) {
            lines.push_back("finished " + name(from) + ">" + name(to));
        });
    }
};

// Moves its object in the late-frame hook, as a game's own camera-target code would.
class LateMover : public engine::Component {
protected:
    // One world unit per frame makes a lag of a single frame show up as an error of exactly 1 in
    // x.
    void OnLateFrame() override { GetTransform().Translate({1, 0, 0}, engine::Transform::Space::World); }
};

TEST(CameraBlenderTest, RealCameraSeesTargetsMovedInLateFrameHooksTheSameFrame) {
    BlenderRig rig;
    engine::SceneObject& target = rig.world.CreateObject("Target");
    target.AddComponent<LateMover>();
    VirtualCamera& follower = rig.Add("Follower", {}, 1);
    follower.follow = &target;
    follower.followOffset = {0, 0, -4};
    for (int frame = 1; frame <= 3; ++frame) {
        rig.world.StepFixed();
        // After frame n the target stands at x = n. A blender that ran before the late-frame hooks
        // would still be at n - 1.
        ExpectNear(rig.Position(), {static_cast<float>(frame), 0, -4});
    }
}

TEST(CameraBlenderTest, FollowsTheHighestPriorityLiveCameraAndTheLatestOnTies) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Cut();
    VirtualCamera& a = rig.Add("A", {1, 0, 0}, 5);
    VirtualCamera& b = rig.Add("B", {2, 0, 0}, 5);
    VirtualCamera& low = rig.Add("Low", {3, 0, 0}, 1);
    rig.world.StepFixed();
    EXPECT_EQ(rig.blender.ActiveCamera(), &b);  // same priority, enabled later

    // Prioritize() makes A the most recent among equals, which is enough to pass B.
    a.Prioritize();
    rig.world.StepFixed();
    EXPECT_EQ(rig.blender.ActiveCamera(), &a);

    // Both changes happen between two steps, so the blender never gets to show a frame with B at
    // 3; only the renewed recency matters.
    b.SetPriority(3);
    b.SetPriority(5);  // raised again: wins the tie
    rig.world.StepFixed();
    EXPECT_EQ(rig.blender.ActiveCamera(), &b);

    a.SetPriority(4);  // lowered below B: no stamp, and B stays ahead anyway
    // Switching off the whole object takes its camera out of the running, which leaves A at 4
    // ahead of Low at 1.
    b.Owner().SetActive(false);
    rig.world.StepFixed();
    EXPECT_EQ(rig.blender.ActiveCamera(), &a);
    // Disabling just the component has the same effect as switching off its object.
    a.SetEnabled(false);
    rig.world.StepFixed();
    EXPECT_EQ(rig.blender.ActiveCamera(), &low);
    ExpectNear(rig.Position(), {3, 0, 0});

    low.SetEnabled(false);
    rig.world.StepFixed();
    // Nothing live: the real camera holds where it was.
    EXPECT_EQ(rig.blender.ActiveCamera(), &low);
    ExpectNear(rig.Position(), {3, 0, 0});
    // The system reports no candidate while the blender still remembers Low as its active camera,
    // so the two answers may differ.
    EXPECT_EQ(engine::CameraBlenderSystem::Of(rig.world).HighestPriority(), nullptr);
}

// Camera A at the origin with field of view 40, B ten units along x with 80; after the
// change the blender has shown A for one frame and then runs for `seconds`.
struct BlendCase {
    // Used only in the trace message, so repeated names are fine.
    const char* name;
    CameraBlendDefinition blend;
    float seconds;
    // Share of the way from A to B; it may exceed 1 when a curve overshoots.
    float expectedWeight;
};

TEST(CameraBlenderTest, BlendStylesPlaceTheCameraAtTheirEasedFraction) {
    // The curve runs from 0 to 2, so its value is twice the progress: 0.25 gives 0.5 and 0.75
    // gives 1.5. At progress 1 the blend still has to end on the target, with weight 1 and not 2.
    const AnimationCurve overshoot = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    // The expected weights follow from the progress t. Ease in is t², so 0.25 gives 0.0625; ease
    // out is 1 - (1 - t)², so 0.25 gives 0.4375; ease in-out is 3t² - 2t³, so 0.25 gives 0.1875 -
    // 0.03125 = 0.15625. For the 2 s case, 0.5 s is a progress of only 0.25.
    const std::vector<BlendCase> cases = {
        {"linear", CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f), 0.25f, 0.25f},
        {"linear", CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f), 0.5f, 0.5f},
        {"linear over 2 s", CameraBlendDefinition::Make(CameraBlendStyle::Linear, 2.0f), 0.5f, 0.25f},
        {"ease in", CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 1.0f), 0.25f, 0.0625f},
        {"ease in", CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 1.0f), 0.5f, 0.25f},
        {"ease out", CameraBlendDefinition::Make(CameraBlendStyle::EaseOut, 1.0f), 0.25f, 0.4375f},
        {"ease out", CameraBlendDefinition::Make(CameraBlendStyle::EaseOut, 1.0f), 0.5f, 0.75f},
        {"ease in-out", CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 1.0f), 0.25f, 0.15625f},
        {"ease in-out", CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 1.0f), 0.5f, 0.5f},
        {"ease in-out", CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 1.0f), 0.75f, 0.84375f},
        {"curve", CameraBlendDefinition::FromCurve(overshoot, 1.0f), 0.25f, 0.5f},
        {"curve overshoots", CameraBlendDefinition::FromCurve(overshoot, 1.0f), 0.75f, 1.5f},
        {"curve lands on the target", CameraBlendDefinition::FromCurve(overshoot, 1.0f), 1.0f, 1.0f},
        {"every style ends on the target", CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 1.0f), 1.0f,
         1.0f},
        {"cut", CameraBlendDefinition::Cut(), 0.0f, 1.0f},
        {"zero duration is a cut", CameraBlendDefinition::Make(CameraBlendStyle::Linear, 0.0f), 0.0f, 1.0f},
    };
    for (const BlendCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.name << " at " << test.seconds << " s");
        BlenderRig rig;
        rig.blender.defaultBlend = test.blend;
        rig.Add("A", {0, 0, 0}, 10, 40.0f);
        VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0, 80.0f);
        // A must have been shown for a frame first, or there would be nothing to blend from when B
        // takes over.
        rig.world.StepFixed();
        b.SetPriority(20);
        rig.world.StepFixed();
        rig.Seconds(test.seconds);
        // Position is not held back on an overshoot: a weight of 1.5 puts the camera at x = 15,
        // beyond B.
        ExpectNear(rig.Position(), {10.0f * test.expectedWeight, 0, 0});
        // A field of view is never pushed past the real camera's limits, even by an overshoot.
        EXPECT_NEAR(rig.camera.FieldOfView(),
                    engine::Clamp(40.0f + 40.0f * test.expectedWeight, 1.0f, 179.0f), 1e-3f);
        // The comparison is strict: a blend that has run for exactly its duration is already over.
        EXPECT_EQ(rig.blender.IsBlending(), !test.blend.IsCut() && test.seconds < test.blend.duration);
    }
}

TEST(CameraBlenderTest, RotationTurnsAlongTheShorterArc) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
    // From 10 to 350 degrees the short way is 20 degrees through 0, so halfway lies at the
    // identity. The long way round would be at 180 degrees there.
    rig.Add("A", {0, 0, 0}, 10).Owner().GetTransform().SetRotation(engine::Euler(0, 10, 0));
    VirtualCamera& b = rig.Add("B", {0, 0, 0}, 0);
    b.Owner().GetTransform().SetRotation(engine::Euler(0, 350, 0));
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    rig.Seconds(0.5f);
    EXPECT_LT(engine::Angle(rig.cameraObject.GetTransform().Rotation(), engine::IDENTITY_ROTATION), 0.05f);
}

TEST(CameraBlenderTest, ChangeMidBlendStartsFromTheBlendedPoseWithoutAJump) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
    rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    VirtualCamera& c = rig.Add("C", {0, 10, 0}, 0);
    EventLog events(rig.blender);
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    // Half of the one-second blend from A to B puts the camera at x = 5, the pose the next change
    // has to take over.
    rig.Seconds(0.5f);
    ExpectNear(rig.Position(), {5, 0, 0});

    c.SetPriority(30);
    rig.world.StepFixed();
    ExpectNear(rig.Position(), {5, 0, 0});  // the frame of the change shows where the blend was
    // From() names the camera that was being blended to, although the pose starts from the mix of
    // A and B.
    EXPECT_EQ(rig.blender.ActiveBlend().From(), &b);
    EXPECT_EQ(rig.blender.ActiveBlend().To(), &c);

    // The picture it left is a still: B moving on does not drag the start along.
    b.Owner().GetTransform().SetPosition({100, 0, 0});
    // The step size is tracked from the frame of the change onward, so a jump at the start would
    // be caught as well.
    Vector3 previous = rig.Position();
    float largestStep = 0.0f;
    for (int frame = 0; frame < FRAMES_PER_SECOND / 2; ++frame) {
        rig.world.StepFixed();
        largestStep = std::max(largestStep, engine::Distance(previous, rig.Position()));
        previous = rig.Position();
    }
    // Halfway from the frozen (5, 0, 0) to C at (0, 10, 0). Had the start followed B to x = 100, x
    // would be far larger.
    ExpectNear(rig.Position(), {2.5f, 5, 0});
    // The whole way is √125, about 11.18 units; half of it over 30 frames is roughly 0.186 per
    // frame, just under the limit.
    EXPECT_LT(largestStep, 0.2f);  // 5.6 units over 30 frames, evenly

    // Runs well past the remaining half second, so a repeated finish event would end up in the
    // log.
    rig.Seconds(1.0f);
    ExpectNear(rig.Position(), {0, 10, 0});
    // The interrupted blend never finishes; the one that replaced it does, once.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"activated ->A", "activated A>B", "started A>B",
                                                      "activated B>C", "started B>C", "finished B>C"}));
}

TEST(CameraBlenderTest, CutJumpsAtOnceAndReportsOnlyTheActivation) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Cut();
    rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0, 30.0f);
    EventLog events(rig.blender);
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    ExpectNear(rig.Position(), {10, 0, 0});
    // The field of view jumps along with the position, in the same frame.
    EXPECT_FLOAT_EQ(rig.camera.FieldOfView(), 30.0f);
    EXPECT_FALSE(rig.blender.IsBlending());
    // The extra second would expose a finish event that arrives late.
    rig.Seconds(1.0f);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"activated ->A", "activated A>B"}));
}

TEST(CameraBlenderTest, BlendEventsFireOnceWithTheCamerasAndThePoseAlreadyWritten) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 0.5f);
    rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    EventLog events(rig.blender);
    // Collects the real camera's position from inside the handler. Reading it after the step could
    // not tell whether the final pose was written before or after the event.
    std::vector<Vector3> poseAtFinish;
    rig.blender.BlendFinished.Add(
        [&](VirtualCamera*, VirtualCamera*) { poseAtFinish.push_back(rig.Position()); });
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    EXPECT_TRUE(rig.blender.IsBlending());
    EXPECT_FLOAT_EQ(rig.blender.ActiveBlend().Progress(), 0.0f);
    rig.Seconds(0.25f);
    // Fifteen frames of 1/60 s are 0.25 s, half of the 0.5 s duration.
    EXPECT_NEAR(rig.blender.ActiveBlend().Progress(), 0.5f, 1e-4f);
    rig.Seconds(0.25f);
    EXPECT_FALSE(rig.blender.IsBlending());
    rig.Seconds(2.0f);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"activated ->A", "activated A>B", "started A>B", "finished A>B"}));
    // The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(poseAtFinish.size(), 1u);
    ExpectNear(poseAtFinish[0], {10, 0, 0});
}

TEST(CameraBlenderTest, RealTimeBlendRunsAtTimeScaleZeroAndGameTimeBlendWaits) {
    for (bool realTime : {true, false}) {
        SCOPED_TRACE(realTime ? "real time" : "game time");
        BlenderRig rig;
        rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
        rig.blender.ignoreTimeScale = realTime;
        rig.Add("A", {0, 0, 0}, 10);
        VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
        rig.world.StepFixed();
        rig.world.GetTime().SetTimeScale(0.0);
        b.SetPriority(20);
        // The blend starts in this frame in both variants, even though game time stands still.
        rig.world.StepFixed();
        rig.Seconds(0.5f);
        // Half a second of real time covers half the way, while game time at scale 0 has added
        // nothing.
        ExpectNear(rig.Position(), {realTime ? 5.0f : 0.0f, 0, 0});
        EXPECT_TRUE(rig.blender.IsBlending());
        rig.world.GetTime().SetTimeScale(2.0);
        rig.Seconds(0.25f);
        // At scale 2 the real-time blend still gains 0.25 and reaches 0.75. The game-time blend
        // gains 2 × 0.25 = 0.5 from where it had waited.
        ExpectNear(rig.Position(), {realTime ? 7.5f : 5.0f, 0, 0});
    }
}

TEST(CameraBlenderTest, PairOverridesPickTheClosestMatch) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 2.0f);
    // The entries are deliberately not sorted by closeness: "*" to "B" stands before the exact
    // pair, so taking the first match would give the wrong blend for A to B.
    rig.blender.customBlends = {
        {"*", "B", CameraBlendDefinition::Make(CameraBlendStyle::Linear, 0.5f)},
        {"A", "B", CameraBlendDefinition::Cut()},
        {"A", "*", CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 3.0f)},
        {"*", "*", CameraBlendDefinition::Make(CameraBlendStyle::EaseOut, 4.0f)},
    };
    VirtualCamera& a = rig.Add("A", {}, 0);
    VirtualCamera& b = rig.Add("B", {}, 0);
    VirtualCamera& c = rig.Add("C", {}, 0);
    // The exact pair wins although three wildcard entries match too.
    EXPECT_EQ(rig.blender.BlendBetween(&a, &b).style, CameraBlendStyle::Cut);
    EXPECT_EQ(rig.blender.BlendBetween(&c, &b).style, CameraBlendStyle::Linear);
    // A missing source camera can match only a "*" source, here the entry that names B as the
    // target.
    EXPECT_EQ(rig.blender.BlendBetween(nullptr, &b).style, CameraBlendStyle::Linear);
    EXPECT_EQ(rig.blender.BlendBetween(&a, &c).style, CameraBlendStyle::EaseIn);
    // No entry names B as source or C as target, so only the catch-all applies.
    EXPECT_EQ(rig.blender.BlendBetween(&b, &c).style, CameraBlendStyle::EaseOut);
    rig.blender.customBlends.pop_back();
    // With the catch-all removed nothing matches this pair, and defaultBlend is used.
    EXPECT_EQ(rig.blender.BlendBetween(&b, &c).style, CameraBlendStyle::EaseInOut);

    // And the blender uses it: A to B cuts.
    a.SetPriority(10);
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    EXPECT_FALSE(rig.blender.IsBlending());
    EXPECT_EQ(rig.blender.ActiveCamera(), &b);
}

TEST(CameraBlenderTest, BlendFollowsMovingEndsUntilTheOldCameraGoesAway) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
    VirtualCamera& a = rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    // Both ends are live and framing: moving either moves the blended pose.
    a.Owner().GetTransform().SetPosition({0, 4, 0});
    b.Owner().GetTransform().SetPosition({10, 4, 0});
    rig.Seconds(0.5f);
    // The midpoint of the moved ends (0, 4, 0) and (10, 4, 0); y = 4 shows that both were read
    // again after the blend began.
    ExpectNear(rig.Position(), {5, 4, 0});

    // The old camera destroyed: its last pose stays as the start.
    rig.world.Destroy(a.Owner());
    rig.Seconds(0.25f);
    // At weight 0.75 the start still counts for a quarter. Keeping y at 4 means A's last pose is
    // used, not the one it had when the blend began.
    ExpectNear(rig.Position(), {7.5f, 4, 0});
    rig.Seconds(0.25f);
    ExpectNear(rig.Position(), {10, 4, 0});
}

TEST(CameraBlenderTest, ActiveCameraDestroyedBlendsFromTheLastPoseToTheNextBest) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
    VirtualCamera& a = rig.Add("A", {0, 0, 0}, 10);
    rig.Add("B", {10, 0, 0}, 0);
    EventLog events(rig.blender);
    rig.world.StepFixed();
    rig.world.Destroy(a.Owner());
    rig.world.StepFixed();  // destroyed at the end of this frame
    // A is gone only now, so this is the frame in which B is activated, at progress 0 and with the
    // picture still at A's last pose.
    rig.world.StepFixed();
    ExpectNear(rig.Position(), {0, 0, 0});
    rig.Seconds(0.5f);
    ExpectNear(rig.Position(), {5, 0, 0});
    // The source is "-" because A no longer exists when the events are raised. No finish is
    // logged, as only half of the blend has run.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"activated ->A", "activated ->B", "started ->B"}));
}

TEST(CameraBlenderTest, RunningBlendCanBeStretchedKeepingItsFraction) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 1.0f);
    rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    rig.Seconds(0.5f);
    engine::CameraBlend& blend = rig.blender.ActiveBlend();
    // The elapsed time is rescaled before the duration changes, since the quotient needs the old
    // one: 0.5 / 1 × 4 = 2 s, again half of the new 4 s. With the duration set first the result
    // would be 0.5 s, a fraction of only 0.125.
    blend.SetTimeInBlend(blend.TimeInBlend() / blend.Duration() * 4.0);
    blend.SetDuration(4.0f);
    rig.Seconds(1.0f);
    // One more second makes 3 of 4 s, so the weight is 0.75.
    ExpectNear(rig.Position(), {7.5f, 0, 0});
    rig.Seconds(1.0f);
    EXPECT_FALSE(rig.blender.IsBlending());
}

TEST(CameraBlenderTest, ListenersMayEnableAndDisableCamerasAndBlenders) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::Linear, 0.5f);
    VirtualCamera& a = rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    VirtualCamera& c = rig.Add("C", {0, 10, 0}, 5);
    // C takes no part until the finish handler enables it, and at priority 5 it stays below B even
    // then.
    c.SetEnabled(false);
    engine::SceneObject& second = rig.world.CreateObject("Second Camera");
    auto& secondBlender = second.AddComponent<engine::CameraBlender>();
    secondBlender.SetEnabled(false);
    // As a camera manager would: the camera left behind is switched off at once.
    rig.blender.CameraActivated.Add([&](VirtualCamera* from, VirtualCamera*) {
        // Disables a camera from within the blender's own event, on the frame in which the blend
        // away from it starts.
        if (from != nullptr) from->SetEnabled(false);
    });
    rig.blender.BlendFinished.Add([&](VirtualCamera*, VirtualCamera*) {
        // Enabling a camera and a blender here adds to the system's registrations while a blender
        // is still raising its event.
        c.SetEnabled(true);
        secondBlender.SetEnabled(true);
    });
    rig.world.StepFixed();
    b.SetPriority(20);
    rig.world.StepFixed();
    EXPECT_FALSE(a.IsLive());
    // The full 0.5 s completes the blend, which triggers the finish handler above.
    rig.Seconds(0.5f);
    ExpectNear(rig.Position(), {10, 0, 0});  // the switched-off start held still
    auto& system = engine::CameraBlenderSystem::Of(rig.world);
    // B and C are live, while A was switched off when it was left.
    EXPECT_EQ(system.VirtualCameraCount(), 2u);
    EXPECT_EQ(system.BlenderCount(), 2u);
    rig.world.StepFixed();
    EXPECT_EQ(secondBlender.ActiveCamera(), &b);
    // A blender without a previous camera goes straight to its first one, so no blend from the
    // second camera's own position is seen.
    ExpectNear(second.GetTransform().Position(), {10, 0, 0});
}

TEST(CameraBlenderTest, CustomBlendWithoutKeysWarnsAndBlendsLinearly) {
    BlenderRig rig;
    rig.blender.defaultBlend = CameraBlendDefinition::FromCurve({}, 1.0f);
    rig.Add("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.Add("B", {10, 0, 0}, 0);
    rig.world.StepFixed();
    // Capturing starts after A was shown, so only messages from the blend itself are counted.
    LogCapture log;
    b.SetPriority(20);
    rig.world.StepFixed();
    rig.Seconds(0.25f);
    ExpectNear(rig.Position(), {2.5f, 0, 0});
    // The blend has been evaluated over sixteen frames by now; a warning per frame would give many
    // entries instead of one.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("no curve keys"), std::string::npos);
}

}  // namespace

// The camera rig: following the current view, authored transitions and their two
// callbacks, and the lookups that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "camera/CameraOperator.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

using namespace engine;
using freefall::CameraOperator;

namespace {

// Tolerance for positions and directions that have been through float arithmetic.
constexpr float EPS = 1e-4f;

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return engine::Angle(a, b);
}

// A rig with a camera object under it, three anchors to view from and a target that stays at the
// origin. Callbacks write to the journal as they run, so one comparison covers their order, their
// number and their times.
class CameraOperatorTest : public ::testing::Test {
protected:
    World world{WorldOptions{.seed = 3, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    SceneObject& shootAnchor = world.CreateObject("ShootAnchor");
    SceneObject& fallAnchor = world.CreateObject("FallAnchor");
    SceneObject& deadAnchor = world.CreateObject("DeadAnchor");
    SceneObject& target = world.CreateObject("Target");
    SceneObject& rig = world.CreateObject("Rig");
    // The operator moves the rig but turns this child, so tests read positions from the rig and
    // rotations from the camera object.
    SceneObject& cameraObject = world.CreateObject("Camera", &rig);
    // Null until Build sets it, or the test itself when it needs other views.
    CameraOperator* op = nullptr;
    std::vector<std::string> journal;

    CameraOperatorTest() {
        shootAnchor.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        fallAnchor.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        deadAnchor.GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
    }

    // The view keeps the addresses of anchor and look, so both objects must outlive it, as the
    // fixture's own do.
    static CameraOperator::View MakeView(const std::string& name, SceneObject& anchor, SceneObject& look) {
        CameraOperator::View view;
        view.Name = name;
        view.Anchor = &anchor;
        view.Look = &look;
        return view;
    }

    static CameraOperator::Transition MakeTransition(const std::string& from, const std::string& to,
                                                     float duration = 1.0f, float blind = 0.5f) {
        CameraOperator::Transition transition;
        transition._from = from;
        transition._to = to;
        transition._duration = duration;
        transition._blindSpotPercent = blind;
        return transition;
    }

    // Views Shoot (start), Fall, Dead; transitions Shoot→Fall, Fall→Dead, Shoot→Dead.
    CameraOperator& Build(float duration = 1.0f, float blind = 0.5f) {
        op = &rig.AddComponent<CameraOperator>();
        op->_camera = &cameraObject.AddComponent<Camera>();
        CameraOperator::View fall = MakeView("Fall", fallAnchor, target);
        // From (0, 20, 0) to the origin the line of sight is parallel to world up, which then
        // cannot fix the roll; Forward is at right angles to it.
        fall.RotationUp = Vec3::Forward;  // it looks straight down
        // The order counts: Shoot has to be at index 1, where the start view is taken from. Tests
        // also reach Shoot→Fall as transition 0 and Fall→Dead as transition 1.
        op->_views = {MakeView("Dead", deadAnchor, target), MakeView("Shoot", shootAnchor, target), fall};
        op->_transitions = {MakeTransition("Shoot", "Fall", duration, blind),
                            MakeTransition("Fall", "Dead", duration, blind),
                            MakeTransition("Shoot", "Dead", duration, blind)};
        world.StepFixed(1);  // the start view (index 1) becomes current
        return *op;
    }

    double PhysicsTime() const { return world.GetTime().PhysicsTime(); }

    // Journals "blind@<elapsed>" / "end@<elapsed>" with elapsed physics time from now.
    void Transition(const std::string& view, const std::string& tag = "") {
        // Captured by value together with the tag, so each transition reports times from its own
        // start even when it begins inside another one's callback.
        const double start = PhysicsTime();
        op->TransitionTo(
            view,
            [this, tag, start] {
                journal.push_back(fmt::format("{0}blind@{1:.2f}", tag, PhysicsTime() - start));
            },
            [this, tag, start] {
                journal.push_back(fmt::format("{0}end@{1:.2f}", tag, PhysicsTime() - start));
            });
    }

    // The cast cuts off the fraction, so 0.5 is added to round to the nearest frame: 1.01 s gives
    // 60.6 + 0.5 and thus 61 frames.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(CameraOperatorTest, StartViewIsFollowedAtEveryPhysicsStepWithItsOffsets) {
    CameraOperator& cam = Build();
    ASSERT_NE(cam.CurrentView(), nullptr);
    EXPECT_EQ(cam.CurrentView()->Name, "Shoot");
    EXPECT_EQ(CameraOperator::Instance(), &cam);

    CameraOperator::View& shoot = cam._views[1];
    shoot.WorldOffset = {0.0f, 1.0f, 0.0f};
    shoot.LocalOffset = {0.0f, 0.0f, -1.0f};
    cam.ApplyView(shoot);
    // The local offset turns and scales with the anchor: facing +x at scale 2, -z local is -x world.
    shootAnchor.GetTransform().SetRotation(AngleAxis(90.0f, Vec3::Up));
    shootAnchor.GetTransform().SetLocalScale(Vector3{2.0f});
    for (int frame = 0; frame < 30; ++frame) {
        shootAnchor.GetTransform().SetPosition({0.1f * static_cast<float>(frame), 0.0f, -10.0f});
        world.StepFixed(1);
        // Only frames with a physics step move the rig; those leave it on the anchor.
        const Vector3 anchor = shootAnchor.GetTransform().Position();
        // The world offset is neither turned nor scaled: its (0, 1, 0) is added as it is to the
        // (-2, 0, 0) that comes from the local one.
        const Vector3 expected = anchor + Vector3{-2.0f, 1.0f, 0.0f};
        const Vector3 rigAt = rig.GetTransform().Position();
        if (frame > 0 && glm::distance(rigAt, expected) > EPS) {
            // Frames last 1/60 s but physics steps 0.02 s, so about one frame in six has no step.
            // The rig then stays where the frame before left it, 0.1 behind in x, and that is the
            // only other place accepted.
            const Vector3 previous = anchor - Vector3{0.1f, 0.0f, 0.0f} + Vector3{-2.0f, 1.0f, 0.0f};
            EXPECT_LT(glm::distance(rigAt, previous), EPS) << "frame " << frame;
        }
    }
    // One frame is shorter than a physics step and may hold none; two frames last 0.033 s and so
    // contain at least one.
    world.StepFixed(2);
    EXPECT_LT(glm::distance(rig.GetTransform().Position(),
                            shootAnchor.GetTransform().Position() + Vector3{-2.0f, 1.0f, 0.0f}),
              EPS);
    // The direction is taken from the rig with its offsets, not from the anchor.
    const Vector3 toTarget = glm::normalize(target.GetTransform().Position() - rig.GetTransform().Position());
    EXPECT_LT(glm::distance(cameraObject.GetTransform().Forward(), toTarget), EPS);
}

TEST_F(CameraOperatorTest, BlindAndEndFireOnceEachAtTheirSteps) {
    struct Case {
        float blind;
        std::vector<std::string> expected;
    };
    // Times fall on multiples of the 0.02 s physics step: 0.5 is step 25, while 0.25 lies between
    // 0.24 and 0.26 and waits for the latter. A share of 0 fires before any physics time has
    // passed.
    const std::vector<Case> cases = {
        {0.5f, {"blind@0.50", "end@1.00"}},
        {0.0f, {"blind@0.00", "end@1.00"}},
        {0.25f, {"blind@0.26", "end@1.00"}},  // first step at or after 0.25 s
        // At or past the end the blind moment still comes, right before the end.
        {1.0f, {"blind@1.00", "end@1.00"}},
        {1.5f, {"blind@1.00", "end@1.00"}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blind);
        op->_transitions[0]._blindSpotPercent = c.blind;
        // Brings the rig back to Shoot without callbacks, so each case runs the same Shoot→Fall
        // transition; the journal is cleared after that.
        op->ApplyView(*op->GetView("Shoot"));
        world.StepFixed(1);
        journal.clear();
        Transition("Fall");
        EXPECT_TRUE(op->IsTransitioning());
        StepSeconds(2.0);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(op->IsTransitioning());
        EXPECT_EQ(op->CurrentView()->Name, "Fall");
    }
}

TEST_F(CameraOperatorTest, TravelAndTurnFollowTheCurvesAndLandOnTheMovingAnchor) {
    Build(1.0f, 0.5f);
    CameraOperator::Transition& transition = op->_transitions[0];
    transition._offset = {4.0f, 0.0f, 0.0f};
    // Constant at 1, the curve applies the full offset all the way, so the landing check below
    // shows that the end drops it.
    transition._offsetCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    world.StepFixed(2);
    const Vector3 start = rig.GetTransform().Position();
    const Quaternion startRotation = cameraObject.GetTransform().Rotation();
    const double startTime = PhysicsTime();
    op->TransitionTo("Fall");
    // Half-way (25 steps): linear travel plus the full offset.
    while (PhysicsTime() - startTime < 0.5 - 1e-9) world.StepFixed(1);
    ASSERT_NEAR(PhysicsTime() - startTime, 0.5, 1e-6);
    const Vector3 anchor = fallAnchor.GetTransform().Position();
    // From (0, 0, -10) to (0, 20, 0) the middle is (0, 10, -5), and the offset makes it (4, 10,
    // -5).
    EXPECT_LT(
        glm::distance(rig.GetTransform().Position(), start + (anchor - start) * 0.5f + Vector3{4, 0, 0}),
        1e-3f);
    const Quaternion view = op->CurrentView()->ViewRotation();
    const float halfTurn = AngleBetween(startRotation, view) * 0.5f;
    EXPECT_NEAR(AngleBetween(startRotation, cameraObject.GetTransform().Rotation()), halfTurn, 2.0f);

    // The anchor moves on: the end lands on where it is then, without the offset.
    fallAnchor.GetTransform().SetPosition({3.0f, 25.0f, 1.0f});
    StepSeconds(0.6);
    EXPECT_FALSE(op->IsTransitioning());
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), Vector3{3.0f, 25.0f, 1.0f}), EPS);
    EXPECT_LT(AngleBetween(cameraObject.GetTransform().Rotation(), op->CurrentView()->ViewRotation()), 0.01f);
}

TEST_F(CameraOperatorTest, TransitionToTheCurrentViewLogsAndRunsBothCallbacksAtOnce) {
    Build();
    LogCapture log;
    Transition("Shoot");
    // Both callbacks have run before the call returns, blind first as in a real transition, so
    // code that waits for the end still goes on.
    EXPECT_EQ(journal, (std::vector<std::string>{"blind@0.00", "end@0.00"}));
    EXPECT_FALSE(op->IsTransitioning());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Transition canceled, already in view Shoot!");
    // As long as a full transition, so a second, delayed pair of callbacks would show.
    StepSeconds(1.0);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(CameraOperatorTest, UnknownViewOrMissingTransitionLogsAndChangesNothing) {
    Build();
    LogCapture log;
    Transition("Nowhere");
    op->_transitions.erase(op->_transitions.begin());  // no Shoot→Fall any more
    Transition("Fall");
    StepSeconds(1.5);
    // A failed look-up runs neither callback, unlike a transition to the current view, which runs
    // both.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(op->CurrentView()->Name, "Shoot");
    EXPECT_FALSE(op->IsTransitioning());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Unable to find view with name Nowhere!");
    EXPECT_EQ(log.Lines()[1].text, "Unable to find transition from Shoot to Fall!");
    // The rig is still following the view it had.
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), shootAnchor.GetTransform().Position()), EPS);
}

TEST_F(CameraOperatorTest, ANewTransitionDuringOneDropsTheOldCallbacksAndStartsFromWhereTheRigIs) {
    Build(1.0f, 0.5f);
    Transition("Fall", "a:");
    StepSeconds(0.3);
    const Vector3 midway = rig.GetTransform().Position();
    EXPECT_GT(glm::distance(midway, shootAnchor.GetTransform().Position()), 1.0f);
    // Fall became the current view when the first transition began, so this one uses Fall→Dead and
    // not Shoot→Dead, although the rig is still on its way.
    Transition("Dead", "b:");
    EXPECT_EQ(op->CurrentView()->Name, "Dead");
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), midway), EPS) << "restarts from the rig";
    StepSeconds(2.0);
    // The first transition was cut at 0.3 s, before its blind moment at 0.5 s, so it leaves no
    // entry. The second counts its full second from its own start.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:blind@0.50", "b:end@1.00"}));
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), deadAnchor.GetTransform().Position()), EPS);
}

TEST_F(CameraOperatorTest, ATransitionStartedFromACallbackTakesOverCleanly) {
    Build(1.0f, 0.5f);
    const double start = PhysicsTime();
    op->TransitionTo(
        "Fall",
        [this, start] {
            journal.push_back(fmt::format("a:blind@{0:.2f}", PhysicsTime() - start));
            // Starts a transition while the operator is still running the old one's callback. The
            // old one must not go on after the callback returns, so "a:end" never comes.
            Transition("Dead", "b:");
        },
        [this] { journal.push_back("a:end"); });
    StepSeconds(3.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:blind@0.50", "b:blind@0.50", "b:end@1.00"}));
    EXPECT_FALSE(op->IsTransitioning());

    // And one chained from the end callback runs in full too.
    journal.clear();
    // Dead is current now and Build gives no transition that leaves it, so one is added;
    // Shoot→Fall for the chained one exists already.
    op->_transitions.push_back(MakeTransition("Dead", "Shoot"));
    // The blind callback is left empty, which is allowed.
    op->TransitionTo("Shoot", {}, [this] { Transition("Fall", "c:"); });
    StepSeconds(3.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:blind@0.50", "c:end@1.00"}));
    EXPECT_EQ(op->CurrentView()->Name, "Fall");
    EXPECT_FALSE(op->IsTransitioning());

    // A blind moment that comes with the end: a transition started there cancels the end.
    journal.clear();
    op->_transitions[1]._blindSpotPercent = 1.0f;  // Fall→Dead
    // Needed because Dead counts as current from the start of the next transition, so the one
    // begun in its callback goes from Dead to Fall.
    op->_transitions.push_back(MakeTransition("Dead", "Fall"));
    op->TransitionTo(
        "Dead", [this] { Transition("Fall", "d:"); }, [this] { journal.push_back("old end"); });
    // 61 frames, just enough to pass the step at 1 s where the blind moment and the end fall
    // together. The blind callback comes first and has started a new transition, so the end that
    // was due no longer applies.
    StepSeconds(1.01);
    EXPECT_TRUE(op->IsTransitioning());
    StepSeconds(1.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"d:blind@0.50", "d:end@1.00"}));
}

TEST_F(CameraOperatorTest, ApplyViewJumpsAtTheNextStepAndEndsARunningTransitionSilently) {
    Build();
    Transition("Fall");
    StepSeconds(0.2);
    op->ApplyView(*op->GetView("Dead"));
    EXPECT_FALSE(op->IsTransitioning());
    // Two frames, so that at least one physics step puts the rig on the new anchor.
    world.StepFixed(2);
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), deadAnchor.GetTransform().Position()), EPS);
    // The ended transition had 0.8 s to go, so both of its callbacks would have come within this
    // time.
    StepSeconds(1.5);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CameraOperatorTest, DeactivatedOrDisabledMidTransitionTheRigFollowsItsNewViewOnceBack) {
    Build();
    Transition("Fall");
    StepSeconds(0.3);
    rig.SetActive(false);
    world.StepFixed(1);
    rig.SetActive(true);
    // The transition does not resume after the break. Fall has been current since it began, so the
    // rig jumps to that anchor instead of travelling the rest.
    EXPECT_FALSE(op->IsTransitioning());
    world.StepFixed(2);
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), fallAnchor.GetTransform().Position()), EPS);
    StepSeconds(1.5);
    EXPECT_TRUE(journal.empty()) << "its callbacks went with it";

    // Disabling the operator alone stops the transition as well.
    Transition("Dead");
    StepSeconds(0.3);
    op->SetEnabled(false);
    const Vector3 stopped = rig.GetTransform().Position();
    StepSeconds(1.5);
    // Compared exactly, since a disabled operator must not move the rig at all.
    EXPECT_EQ(rig.GetTransform().Position(), stopped);
    op->SetEnabled(true);
    world.StepFixed(2);
    EXPECT_LT(glm::distance(rig.GetTransform().Position(), deadAnchor.GetTransform().Position()), EPS);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CameraOperatorTest, StartIndexOutsideTheViewsLeavesNoViewCurrent) {
    op = &rig.AddComponent<CameraOperator>();
    op->_views = {MakeView("Shoot", shootAnchor, target)};  // index 1 is outside
    op->_transitions = {MakeTransition("Shoot", "Fall")};
    world.StepFixed(3);
    // An index outside the list does not fall back to the view at 0. CurrentView and CamTransform
    // return null, which callers must expect, and the rig stays at the origin where it was
    // created.
    EXPECT_EQ(op->CurrentView(), nullptr);
    EXPECT_EQ(op->CamTransform(), nullptr);
    EXPECT_EQ(rig.GetTransform().Position(), Vector3{0.0f});
}

}  // namespace

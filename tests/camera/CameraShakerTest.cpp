// The camera shake: who holds the strength, the legs and the return to rest, and the
// haptic pulses that go with it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera/CameraShaker.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/platform/Services.h"

using namespace engine;
using freefall::CameraShaker;

namespace {

// Each test gets its own world, seeded with 7 and stepped at 60 frames a second, so the random
// rolls repeat from run to run. The haptics backend is registered with Services, which is shared
// beyond the fixture, so the destructor resets it before the next test.
class CameraShakerTest : public ::testing::Test {
protected:
    // Declaration order matters here: members initialise top to bottom, so the world has to exist
    // before the object made in it, and the object before its component. MakeWorld is static
    // because it runs before the fixture is fully built.
    std::unique_ptr<World> world = MakeWorld();
    SceneObject* object = &world->CreateObject("Camera");
    CameraShaker* shaker = &object->AddComponent<CameraShaker>();
    std::shared_ptr<RecordingHapticsBackend> haptics = std::make_shared<RecordingHapticsBackend>();

    CameraShakerTest() {
        Services::SetHaptics(haptics);
        // A straight line from 0 to 1 makes progress along a leg proportional to time. The exact
        // positions expected partway home, two thirds and one third of the last swing, depend on
        // it.
        shaker->_curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
    ~CameraShakerTest() override { Services::Reset(); }

    static std::unique_ptr<World> MakeWorld() {
        return std::make_unique<World>(
            WorldOptions{.seed = 7, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    }
    // Assigning the new world destroys the old one, which leaves both raw pointers dangling until
    // they are set again. The seed is the same, so the new shaker repeats the same rolls. Field
    // changes made on the old shaker are lost, while the recorded haptic calls survive and need
    // clearing separately.
    void Restart() {
        world = MakeWorld();
        object = &world->CreateObject("Camera");
        shaker = &object->AddComponent<CameraShaker>();
        shaker->_curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }

    // The local position at the end of each of `frames` frames.
    std::vector<Vector3> Record(int frames) {
        std::vector<Vector3> positions;
        for (int i = 0; i < frames; ++i) {
            // Sampling follows the step, so positions[i] is the state after i + 1 frames. A
            // three-frame leg therefore ends at index 2, not 3.
            world->StepFixed(1);
            positions.push_back(object->GetTransform().LocalPosition());
        }
        return positions;
    }
};

TEST_F(CameraShakerTest, TheStrongestSourceHoldsTheStrength) {
    constexpr int64_t A = 101;
    constexpr int64_t B = 202;
    struct Call {
        float percent;
        int64_t from;
        float expected;
    };
    // The rows run in order on one shaker, and each expectation depends on the holder left by the
    // rows before it. In the fourth row A asks for 0.2 and is ignored only because B took over at
    // 0.8 in the third.
    const std::vector<Call> calls = {
        {0.7f, A, 0.7f},                    // anyone takes over from nothing
        {0.5f, B, 0.7f},                    // weaker: ignored
        {0.8f, B, 0.8f},                    // stronger: B takes over
        {0.2f, A, 0.8f},                    // A no longer holds it
        {0.0f, B, 0.0f},                    // the holder may drop it
        {0.0f, A, 0.0f},                    // matching takes over
        {0.3f, B, 0.3f},                    // and so does anything above
        {0.2f, A, 0.3f},  {1.7f, B, 1.0f},  // kept within 0..1
        {-1.0f, B, 0.0f},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        shaker->SetPercentStrenght(calls[i].percent, calls[i].from);
        EXPECT_FLOAT_EQ(shaker->PercentStrenght(), calls[i].expected) << "call " << i;
    }
}

TEST_F(CameraShakerTest, LegsSwingToAlternateSidesWithinTheSizeAndEndAtRestOnTime) {
    shaker->_size = 2.0f;
    shaker->SetPercentStrenght(0.5f, 1);
    world->StepFixed(1);
    shaker->Play();
    EXPECT_TRUE(shaker->IsShaking());
    // 20 legs a second at 60 frames a second: a leg is 3 frames. 19 legs, then 3 frames home.
    const std::vector<Vector3> positions = Record(70);
    std::vector<Vector3> legEnds;
    // Leg k ends at index 3k + 2, so the indices run 2, 5, ..., 56, which is 19 legs over 57
    // frames or 0.95 s. Frames 57 to 59 are the way home.
    for (size_t frame = 2; frame < 57; frame += 3) legEnds.push_back(positions[frame]);
    ASSERT_EQ(legEnds.size(), 19u);
    for (size_t i = 0; i < legEnds.size(); ++i) {
        EXPECT_EQ(legEnds[i].z, 0.0f);
        // Size 2 times strength 0.5 allows a swing of at most 1 from rest; the small addition
        // covers rounding.
        EXPECT_LE(glm::length(legEnds[i]), 2.0f * 0.5f + 1e-5f);
        EXPECT_GT(glm::length(legEnds[i]), 0.0f);
        if (i > 0) {
            // A negative dot product means the two ends lie more than 90 degrees apart as seen
            // from rest, so each leg crosses to the other side.
            EXPECT_LT(glm::dot(legEnds[i], legEnds[i - 1]), 0.0f) << "leg " << i;
        }
    }
    // From 0.95 s the shake goes home in a straight line over one leg's time.
    const Vector3 last = legEnds.back();
    EXPECT_LT(glm::distance(positions[57], last * (2.0f / 3.0f)), 1e-5f);
    EXPECT_LT(glm::distance(positions[58], last * (1.0f / 3.0f)), 1e-5f);
    // The comparison is exact: the shake has to finish on zero itself, not on a small remainder of
    // the interpolation.
    EXPECT_EQ(positions[59], Vector3{0.0f});
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(positions.back(), Vector3{0.0f});
}

TEST_F(CameraShakerTest, ShakeSizeScalesWithTheHeldStrength) {
    // Same seed, same rolls: the swing follows whichever source holds the strength.
    auto legEnds = [this](float a, float b) {
        Restart();
        shaker->SetPercentStrenght(a, 1);
        shaker->SetPercentStrenght(b, 2);
        world->StepFixed(1);
        shaker->Play();
        std::vector<Vector3> ends;
        const std::vector<Vector3> positions = Record(30);
        // Thirty frames give ten leg ends and cover only half of the one-second shake, so the
        // return home never mixes into the comparison.
        for (size_t frame = 2; frame < 30; frame += 3) ends.push_back(positions[frame]);
        return ends;
    };
    const std::vector<Vector3> full = legEnds(1.0f, 0.0f);
    const std::vector<Vector3> held = legEnds(0.6f, 0.3f);   // B's weaker call is ignored
    const std::vector<Vector3> taken = legEnds(0.3f, 0.6f);  // B takes over
    const std::vector<Vector3> none = legEnds(0.0f, 0.0f);
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_LT(glm::distance(held[i], full[i] * 0.6f), 1e-5f);
        EXPECT_LT(glm::distance(taken[i], full[i] * 0.6f), 1e-5f);
        EXPECT_EQ(none[i], Vector3{0.0f});
    }
    // The lambda replaces the shaker on each call, so this one belongs to the last run, the one at
    // zero strength, half a second into its shake.
    EXPECT_TRUE(shaker->IsShaking()) << "a shake at zero strength still runs its time";
}

TEST_F(CameraShakerTest, HapticPulsesFollowTheStrengthEveryHapticDelay) {
    // The strengths sit on both sides of the pattern changes: 0.1 and 0.4 are light, 0.45 and 0.8
    // medium, 0.81 heavy. At 0.05 no pulse is sent at all, so the pattern in that row has no
    // effect.
    struct Case {
        float strength;
        HapticPattern pattern;
        size_t pulses;
    };
    // One second of shaking plus the return: pulses at 0, 0.16, ..., 0.96 s (8 steps apart).
    const std::vector<Case> cases = {
        {0.45f, HapticPattern::MediumImpact, 7}, {0.05f, HapticPattern::LightImpact, 0},
        {0.1f, HapticPattern::LightImpact, 7},   {0.4f, HapticPattern::LightImpact, 7},
        {0.8f, HapticPattern::MediumImpact, 7},  {0.81f, HapticPattern::HeavyImpact, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        Restart();
        // The backend outlives Restart, so without this the pulses of the previous case would be
        // counted again.
        haptics->Clear();
        shaker->SetPercentStrenght(c.strength, 1);
        world->StepFixed(1);
        shaker->Play();
        std::vector<double> pulseTimes;
        const double start = world->GetTime().PhysicsTime();
        // Ninety frames are 1.5 s, longer than the shake. A pulse that wrongly followed at 1.12 s
        // would still fall inside the window and break the count of seven.
        for (int frame = 0; frame < 90; ++frame) {
            const size_t before = haptics->Calls().size();
            world->StepFixed(1);
            if (haptics->Calls().size() > before)
                pulseTimes.push_back(world->GetTime().PhysicsTime() - start);
        }
        EXPECT_EQ(haptics->Calls().size(), c.pulses);
        // Matching the total as well as the count for this pattern rules out pulses of another
        // pattern in between.
        EXPECT_EQ(haptics->Count(c.pattern), c.pulses);
        for (size_t i = 1; i < pulseTimes.size(); ++i) {
            // The gap is measured in physics time, where it is a whole number of steps. In frames
            // 0.16 s would be 9.6, so the frame count between pulses cannot be constant.
            EXPECT_NEAR(pulseTimes[i] - pulseTimes[i - 1], 0.16, 1e-6);
        }
    }
}

TEST_F(CameraShakerTest, NoPulsesWithoutHapticsOrWhenNotShaking) {
    shaker->SetPercentStrenght(0.9f, 1);
    // Strength alone must not pulse: 0.9 is held for half a second without Play. The second half
    // of the test then shakes with haptics switched off.
    world->StepFixed(30);
    EXPECT_TRUE(haptics->Calls().empty());
    shaker->_useHaptics = false;
    shaker->Play();
    world->StepFixed(30);
    EXPECT_TRUE(haptics->Calls().empty());
}

TEST_F(CameraShakerTest, StopGoesHomeOverOneLegAndPlayRestarts) {
    shaker->_loop = true;
    shaker->SetPercentStrenght(1.0f, 1);
    shaker->Play();
    // About 3.3 s, well past the one second after which a shake without looping would have ended.
    world->StepFixed(200);
    EXPECT_TRUE(shaker->IsShaking()) << "a looping shake runs until stopped";
    world->StepFixed(1);  // mid-leg
    shaker->Stop();
    // A leg lasts three frames at the default frequency, so after two frames the return is still
    // under way and the third completes it.
    world->StepFixed(2);
    EXPECT_TRUE(shaker->IsShaking());
    world->StepFixed(1);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vector3{0.0f});
    shaker->Stop();  // at rest: nothing to do
    EXPECT_FALSE(shaker->IsShaking());

    shaker->Play();
    world->StepFixed(3);
    EXPECT_GT(glm::length(object->GetTransform().LocalPosition()), 0.0f);
}

TEST_F(CameraShakerTest, DisabledMidShakeItSettlesAtRestAndStaysQuiet) {
    shaker->_loop = true;
    shaker->SetPercentStrenght(0.9f, 1);
    shaker->Play();
    world->StepFixed(10);
    ASSERT_GT(glm::length(object->GetTransform().LocalPosition()), 0.0f);
    shaker->SetEnabled(false);
    // No frame is stepped between disabling and these checks, so the return to rest has to happen
    // at once and not over a leg as with Stop.
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vector3{0.0f});
    world->StepFixed(10);
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vector3{0.0f});
    shaker->SetEnabled(true);
    // Drops the pulses of the first ten frames. Looping is still on, so silence afterwards shows
    // that enabling the component again does not resume the old shake.
    haptics->Clear();
    world->StepFixed(30);
    EXPECT_TRUE(haptics->Calls().empty());
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vector3{0.0f});
}

TEST_F(CameraShakerTest, ZeroFrequencyMeansOneLegASecond) {
    // The delay is the inverse of the frequency, 1 / 20 = 0.05 s, and zero has no inverse, so it
    // gets a delay of one second.
    shaker->_frequency = 0.0f;
    EXPECT_FLOAT_EQ(shaker->Delay(), 1.0f);
    shaker->_frequency = 20.0f;
    EXPECT_FLOAT_EQ(shaker->Delay(), 0.05f);
}

}  // namespace

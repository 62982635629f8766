/*
 * Checks how a particle system emits, ages and drops particles as world time is stepped by hand.
 * The fixture gives each test a fresh world with a fixed seed. A test adds a system, sets its
 * public fields, advances the clock and reads counts or single particles back. Expected counts
 * follow from rate, lifetime, burst times and duration, with a small tolerance where a step
 * boundary may add or drop a particle. The later tests switch a system off and on again to pin
 * down what a restart clears and replays.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is already active when the component is added, so the caller's settings arrive
    // afterwards. That suits fields that matter while stepping; a test that needs playOnAwake off
    // from the very start builds its object inactive instead.
    ParticleSystem& Make() {
        ParticleSystem& system = world.CreateObject("Particles").AddComponent<ParticleSystem>();
        return system;
    }
    World world{WorldOptions{.seed = 7}};
};

// At 20 particles a second, 0.25 s gives about 20 * 0.25 = 5. Once the first ones reach 0.5 s,
// deaths balance births and the count stays near 20 * 0.5 = 10.
TEST_F(ParticleSystemTest, SteadyRateSettlesAtRateTimesLifetime) {
    ParticleSystem& system = Make();
    system.rateOverTime = 20.0f;
    system.startLifetime = 0.5f;
    world.StepSeconds(0.25);
    EXPECT_NEAR(system.ParticleCount(), 5, 1);
    world.StepSeconds(1.75);
    EXPECT_NEAR(system.ParticleCount(), 10, 1);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndDieAfterTheirLifetime) {
    ParticleSystem& system = Make();
    system.rateOverTime = 0.0f;
    system.startLifetime = 0.5f;
    system.duration = 1.0f;
    // Burst times count from the start of a cycle. The 12 live from 0 to 0.5 s, the 5 from 0.6 to
    // 1.1 s, and the one-second cycle brings the 12 back from 1.0 to 1.5 s.
    system.bursts = {ParticleBurst{0.0f, 12}, ParticleBurst{0.6f, 5}};
    world.StepFixed(1);
    EXPECT_EQ(system.ParticleCount(), 12);
    world.StepSeconds(0.55);  // ~0.57 s: the first burst has died, the second not yet fired
    EXPECT_EQ(system.ParticleCount(), 0);
    world.StepSeconds(0.2);  // ~0.77 s
    EXPECT_EQ(system.ParticleCount(), 5);
    world.StepSeconds(0.4);  // ~1.17 s: the second burst has died, the next cycle's first is alive
    EXPECT_EQ(system.ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem& system = Make();
    system.looping = false;
    system.duration = 1.0f;
    system.rateOverTime = 10.0f;
    system.startLifetime = 0.3f;
    world.StepSeconds(1.05);
    // Emission ends at 1.0 s, but a particle born at 0.9 s lives until 1.2 s, so the two states
    // differ here. By 1.45 s the last one has aged out and playing ends too.
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());  // the last particles are still alive
    world.StepSeconds(0.4);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayRestarts) {
    ParticleSystem& system = Make();
    system.rateOverTime = 30.0f;
    system.startLifetime = 1.0f;
    world.StepSeconds(0.5);
    const int before = system.ParticleCount();
    EXPECT_GT(before, 10);
    // Without an argument, living particles are left to age out. The zero is checked 1.1 s after
    // the stop, past the 1.0 s lifetime.
    system.Stop();
    world.StepSeconds(0.3);
    EXPECT_LE(system.ParticleCount(), before);
    world.StepSeconds(0.8);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    world.StepSeconds(0.5);
    EXPECT_NEAR(system.ParticleCount(), before, 2);
    // Passing true removes the living particles at once, so the count is read without another
    // step.
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NotPlayingOnAwakeWaitsForPlayAndEmitWorksAnyway) {
    SceneObject& object = world.CreateObject("Quiet");
    // Made inactive before the component is added, so that playOnAwake is already false when the
    // object first becomes active.
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    object.SetActive(true);
    world.StepSeconds(0.5);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesMoveAndChangeOverTheirLife) {
    ParticleSystem& system = Make();
    system.rateOverTime = 0.0f;
    // A zero cone angle sends the particle straight along z, so its distance is speed times age.
    system.coneAngle = 0.0f;
    system.startSpeed = 2.0f;
    system.startSize = 1.0f;
    system.startLifetime = 1.0f;
    system.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    system.colorOverLifetime = Gradient({{Colors::White, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    system.bursts = {ParticleBurst{0.0f, 1}};
    world.StepFixed(1);
    world.StepSeconds(0.5);
    ASSERT_EQ(system.ParticleCount(), 1);
    // Age is read from the particle instead of being worked out from the steps, so the checks hold
    // whichever step it was born in. At age 0.5 they expect z = 1, size 0.5 and alpha 0.5.
    const Particle& p = system.Particles().front();
    EXPECT_NEAR(p.position.z, 2.0f * p.age, 1e-3f);
    EXPECT_NEAR(system.SizeAt(p), 1.0f - p.age, 1e-3f);
    EXPECT_NEAR(system.ColorAt(p).a, 1.0f - p.age, 1e-3f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& system = Make();
    system.maxParticles = 4;
    system.Emit(10);
    EXPECT_EQ(system.ParticleCount(), 4);
}

// A pooled effect is switched off when it goes back and on when it is reused: each
// reuse must replay from the start, whether the last use had finished or not.
TEST_F(ParticleSystemTest, EveryEnableReplaysFromTheStart) {
    struct Case {
        const char* name;
        bool looping;
        double firstUse;  // seconds played before the effect is switched off
        bool viaComponent;
    };
    // A first use of 2.0 s outlasts duration plus lifetime (1.0 + 0.5), so the one-shot is
    // finished and empty. At 0.3 s the looping burst is still alive and has to be cleared.
    const Case cases[] = {
        {"finished one-shot, object reactivated", false, 2.0, false},
        {"finished one-shot, component re-enabled", false, 2.0, true},
        {"looping mid-cycle, object reactivated", true, 0.3, false},
        {"looping mid-cycle, component re-enabled", true, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = world.CreateObject("Hit effect");
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.looping = c.looping;
        system.duration = 1.0f;
        system.rateOverTime = 0.0f;
        system.startLifetime = 0.5f;
        system.bursts = {ParticleBurst{0.0f, 8}};
        world.StepFixed(1);
        ASSERT_EQ(system.ParticleCount(), 8);
        world.StepSeconds(c.firstUse);

        auto setOn = [&](bool on) { c.viaComponent ? system.SetEnabled(on) : object.SetActive(on); };
        setOn(false);
        world.StepSeconds(0.1);
        // Moved while off: the replay must spawn at the new place. The tolerance of 1 below leaves
        // room for spread and the first step of travel.
        object.GetTransform().SetPosition(Vector3{50.0f, 0.0f, 0.0f});
        setOn(true);
        EXPECT_EQ(system.ParticleCount(), 0);  // nothing left over from the last use
        EXPECT_TRUE(system.IsEmitting());
        world.StepFixed(1);
        EXPECT_EQ(system.ParticleCount(), 8);
        for (const Particle& p : system.Particles()) EXPECT_NEAR(p.position.x, 50.0f, 1.0f);
    }
}

TEST_F(ParticleSystemTest, ReEnableWithoutPlayOnAwakeStaysQuiet) {
    ParticleSystem& system = Make();
    system.playOnAwake = false;
    system.rateOverTime = 30.0f;
    // Started by hand, this gives about 30 * 0.3 = 9 particles. Switching off and on must clear
    // them and must not resume the earlier Play.
    system.Play();
    world.StepSeconds(0.3);
    ASSERT_GT(system.ParticleCount(), 0);
    system.SetEnabled(false);
    system.SetEnabled(true);
    world.StepSeconds(0.3);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_EQ(system.ParticleCount(), 0);
}

}  // namespace

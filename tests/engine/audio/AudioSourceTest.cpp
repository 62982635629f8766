/*
 * Steps a world in fixed 0.05 s frames and checks an audio source's play state, position and
 * limits through its public calls. Twenty steps play the shared one-second clip to its end at
 * normal pitch, and the expected times all follow from that. Position advances with the world's
 * steps rather than with an output device, so the results are the same on each backend.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

using engine::AudioBackendKind;
using engine::AudioClip;
using engine::AudioSource;

// Each case runs once on the null backend and once on OpenAL (the null output
// driver in tests, or the null backend again when no device opens): play state
// must not depend on the output.
class AudioSourceTest : public ::testing::TestWithParam<AudioBackendKind> {
protected:
    // Runs before the first world of the suite, so the variable is in place before OpenAL opens a
    // device. The last argument 0 keeps a driver already chosen in the environment.
    static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 0); }

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 0.05, .headless = true}};
    // The test parameter picks the backend.
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(GetParam());
    std::shared_ptr<AudioClip> oneSecond = AudioClip::Sine("tone", 440.0f, 1.0);

    // Play-on-awake is off unless asked for, so each test decides when playback starts.
    AudioSource& MakeSource(bool playOnAwake = false) {
        engine::SceneObject& object = world.CreateObject("speaker");
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetPlayOnAwake(playOnAwake);
        source.SetClip(oneSecond);
        return source;
    }
};

TEST_P(AudioSourceTest, NonLoopingSourceStopsAfterItsClipLength) {
    AudioSource& source = MakeSource();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    world.StepFixed(19);  // 0.95 s
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.95, 1e-9);
    // The twentieth step reaches 1.0 s: the source stops by itself and its position goes back to
    // 0.
    world.StepFixed(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_P(AudioSourceTest, PitchScalesHowLongTheClipLasts) {
    AudioSource& source = MakeSource();
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 each step moves 0.1 s through the clip, so 9 steps reach 0.9 and the tenth ends
    // it.
    world.StepFixed(9);  // 0.45 s real
    EXPECT_TRUE(source.IsPlaying());
    world.StepFixed(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, LoopingSourceKeepsPlayingAndWraps) {
    AudioSource& source = MakeSource();
    source.SetLoop(true);
    source.Play();
    world.StepFixed(50);  // 2.5 s
    EXPECT_TRUE(source.IsPlaying());
    // 2.5 s is two full loops and a half, and the position is kept within the clip.
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
}

TEST_P(AudioSourceTest, PauseFreezesThePositionAndUnPauseGoesOn) {
    AudioSource& source = MakeSource();
    source.Play();
    world.StepFixed(4);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Two seconds of pause, twice the clip length, must not move the position from 0.2.
    world.StepFixed(40);
    EXPECT_NEAR(source.Time(), 0.2, 1e-9);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 0.2 + 15 * 0.05 = 0.95, still inside the clip; one more step ends it.
    world.StepFixed(15);
    EXPECT_TRUE(source.IsPlaying());
    world.StepFixed(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, MuteKeepsTheSourcePlaying) {
    AudioSource& source = MakeSource();
    source.Play();
    // Mute silences the output only; the position keeps advancing.
    source.SetMute(true);
    world.StepFixed(10);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
}

TEST_P(AudioSourceTest, PlaybackRunsOnRealTimeWhenTheGameIsFrozen) {
    AudioSource& source = MakeSource();
    // Game time stands still at scale 0, yet ten steps still move playback by 0.5 s.
    world.GetTime().SetTimeScale(0.0);
    source.Play();
    world.StepFixed(10);
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
}

TEST_P(AudioSourceTest, StopRewindsAndPlayRestarts) {
    AudioSource& source = MakeSource();
    source.Play();
    world.StepFixed(10);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    world.StepFixed(2);
    // Two steps from the start give 0.1; resuming from where it was stopped would give 0.6.
    EXPECT_NEAR(source.Time(), 0.1, 1e-9);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine::SceneObject& object = world.CreateObject("ambience");
    // Inactive before the component is added, so the clip can be assigned before anything tries to
    // start it. Play-on-awake is not set here, so the test also relies on it being on by default.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(oneSecond);
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    world.StepFixed(2);
    // Disabling stops the source in the middle of its clip.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayWithoutClipOrWhileDisabledIsLoggedAndSkipped) {
    LogCapture log;
    AudioSource& source = MakeSource();
    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(oneSecond);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // One warning for playing without a clip and one for playing while disabled.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_P(AudioSourceTest, ListenerAndSpatialSourcesStepWithoutTrouble) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    auto& listener = camera.AddComponent<engine::AudioListener>();
    listener.SetVolume(0.5f);
    // The listener is active as soon as it is added, with no step in between.
    EXPECT_EQ(audio.ActiveListener(), &listener);
    AudioSource& source = MakeSource();
    source.SetSpatialBlend(1.0f);
    source.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    source.Play();
    world.StepFixed(5);
    EXPECT_TRUE(source.IsPlaying());
    world.Destroy(source.Owner());
    // The count is read after one more step, and the destroyed source must be gone from the system
    // by then.
    world.StepFixed(1);
    EXPECT_EQ(audio.SourceCount(), 0u);
}

// Values out of range are clamped, not rejected: volume 3 becomes 1, and a negative pitch becomes
// the lowest allowed one.
TEST_P(AudioSourceTest, SettersKeepValuesInRange) {
    AudioSource& source = MakeSource();
    source.SetVolume(3.0f);
    source.SetPitch(-1.0f);
    source.SetSpatialBlend(-2.0f);
    source.SetPriority(999);
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Pitch(), AudioSource::MIN_PITCH);
    EXPECT_EQ(source.SpatialBlend(), 0.0f);
    EXPECT_EQ(source.Priority(), AudioSource::LOWEST_PRIORITY);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(AudioBackendKind::Null, AudioBackendKind::OpenAl),
                         [](const auto& info) {
                             // The names become part of the test names, where GoogleTest needs
                             // them to be unique and free of spaces.
                             return info.param == AudioBackendKind::Null ? "Null" : "OpenAl";
                         });

TEST(AudioSystemTest, HeadlessWorldsGetTheNullBackend) {
    engine::World world;
    EXPECT_FALSE(engine::AudioSystem::Of(world).HasDevice());
    // Of hands back the world's own registered system, not a separate one.
    EXPECT_EQ(&engine::AudioSystem::Of(world), world.GetSystem<engine::AudioSystem>());
}

}  // namespace

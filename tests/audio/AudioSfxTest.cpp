/*
 * Plays sound effects through the controller, then steps the world to see how long they live and
 * how loud they are. Build comes before any use of controller, and Tone makes the clips. An effect
 * is a scene object under its source or under sfxParent, so the parent's child count shows whether
 * it still exists. One-shots go after their clip, while loops stay registered until they are
 * stopped by clip.
 */
#include <gtest/gtest.h>

#include "AudioControllerFixture.h"
#include "LogCapture.h"
#include "audio/AudioSfx.h"
#include "audio/ClipSetup.h"

namespace {

using freefall::AudioController;
using freefall::AudioSfx;
using freefall::ClipSetup;
using freefall::TrackType;

class AudioSfxTest : public audio_test::AudioControllerFixture {
protected:
    // Counts direct children, which equals the live effects only as long as a test puts nothing
    // else under that parent.
    size_t EffectsUnder(const engine::SceneObject& parent) const { return parent.Children().size(); }
};

TEST_F(AudioSfxTest, ASoundFollowsItsSourceWithTheSetupsValuesAndGoesAfterItsClip) {
    // The channel's 0.5 multiplies the setup's 0.8, which gives the 0.4 expected on the source.
    Build(0, 0, [](AudioController& audio) { audio._sfxVolume = 0.5f; });
    engine::SceneObject& enemy = world.CreateObject("Enemy");
    ClipSetup setup;
    setup._clip = Tone("shot", 0.5);
    setup._volume = 0.8f;
    setup._pitch = 1.5f;
    setup._priority = 10;
    setup._spatialBlend = 0.7f;

    AudioSfx* effect = controller->PlaySound(&setup, &enemy);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Owner().Parent(), &enemy);
    engine::AudioSource& source = *effect->Source();
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.5f);
    EXPECT_EQ(source.Priority(), 10);
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.7f);
    EXPECT_FALSE(source.Loop());

    world.StepFixed();
    EXPECT_TRUE(source.IsPlaying());
    StepSeconds(0.55);  // clip length + 0.1 s after its first frame
    EXPECT_EQ(EffectsUnder(enemy), 1u);
    // After 0.55 s the 0.5 s clip is over but its 0.1 s of grace is not; at 0.65 s both have
    // passed.
    StepSeconds(0.1);
    EXPECT_EQ(EffectsUnder(enemy), 0u);
}

TEST_F(AudioSfxTest, EffectsWithoutASourceGoUnderTheEffectParent) {
    Build(0, 0);
    ClipSetup setup;
    setup._clip = Tone("step", 0.2);
    AudioSfx* placed = controller->PlaySound(&setup, engine::Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Owner().Parent(), sfxParent);
    // The cast names the scene-object overload. A null source leaves nothing to follow, so the
    // effect falls back to sfxParent.
    AudioSfx* flat = controller->PlaySound(&setup, static_cast<engine::SceneObject*>(nullptr));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Owner().Parent(), sfxParent);
    AudioSfx* positional =
        controller->Play3DSound(setup._clip, engine::Vector3(0.0f, 5.0f, 0.0f), 2.0f, false);
    ASSERT_NE(positional, nullptr);
    EXPECT_FLOAT_EQ(positional->Source()->SpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(positional->Source()->Volume(), 1.0f);  // the volume is clamped to 1
    EXPECT_EQ(EffectsUnder(*sfxParent), 3u);

    // A setup without a clip and a null setup both return null and leave no object behind, so the
    // count stays at 3.
    ClipSetup noClip;
    EXPECT_EQ(controller->PlaySound(&noClip, static_cast<engine::SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(controller->PlaySound(nullptr, engine::Vector3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(EffectsUnder(*sfxParent), 3u);
}

TEST_F(AudioSfxTest, ASoundWhileMutedStartsSilent) {
    Build(0, 0);
    controller->MuteAll();
    ClipSetup setup;
    setup._clip = Tone("beep", 0.2);
    EXPECT_FLOAT_EQ(controller->PlaySound(&setup, engine::Vector3(0.0f, 0.0f, 0.0f))->Source()->Volume(),
                    0.0f);
}

TEST_F(AudioSfxTest, LoopsLiveUntilStoppedByClipThenFadeAndGo) {
    Build(0, 0);
    const auto wind = Tone("wind", 0.3);
    const auto rain = Tone("rain", 0.3);
    AudioSfx* windLoop = controller->Play2DSound(wind, 0.5f, true);
    controller->Play2DSound(rain, true);
    EXPECT_EQ(controller->LoopSfxCount(), 2u);
    // Over six times the 0.3 s clip length: a loop that expired with its clip would be gone by
    // now.
    StepSeconds(2.0);
    EXPECT_EQ(EffectsUnder(*sfxParent), 2u);
    EXPECT_TRUE(windLoop->Source()->IsPlaying());

    // The loop leaves the controller's count at once, though its object lives on until the fade
    // ends.
    controller->StopLoopSound(wind, 1.0f);
    EXPECT_EQ(controller->LoopSfxCount(), 1u);
    EXPECT_TRUE(windLoop->IsFadingOut());
    StepSeconds(0.5);
    EXPECT_NEAR(windLoop->Source()->Volume(), 0.25f, 0.01f);
    windLoop->FadeOutThenDestroy(10.0f);  // ignored: one fade-out at a time
    // 1.1 s in total is past the 1 s fade; had the 10 s call replaced it, the effect would still
    // be there.
    StepSeconds(0.6);
    EXPECT_EQ(EffectsUnder(*sfxParent), 1u);

    LogCapture log;
    controller->StopLoopSound(wind, 1.0f);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "Unable to find loop sound named wind");
}

TEST_F(AudioSfxTest, LoopsKeepTheirOwnVolumeThroughChannelChanges) {
    Build(0, 0);
    ClipSetup setup;
    setup._clip = Tone("engine", 0.5);
    setup._loop = true;
    setup._volume = 0.5f;
    AudioSfx* loop = controller->PlaySound(&setup, engine::Vector3(0.0f, 0.0f, 0.0f));
    // The new channel volume reaches running loops without a step: 0.5 of the loop times 0.6 gives
    // 0.3.
    controller->SetVolume(0.6f, TrackType::SFX, 3.0f);
    EXPECT_FLOAT_EQ(controller->SFX_Volume(), 0.6f);
    EXPECT_FLOAT_EQ(loop->Source()->Volume(), 0.3f);
    controller->Mute(TrackType::SFX);
    EXPECT_FLOAT_EQ(loop->Source()->Volume(), 0.0f);
    // The 0.3 returns only if both the loop's 0.5 and the channel's 0.6 survived the mute.
    controller->UnMute(TrackType::SFX);
    EXPECT_FLOAT_EQ(loop->Source()->Volume(), 0.3f);
}

TEST_F(AudioSfxTest, AnEffectFadesOutWithoutADurationAtOnce) {
    Build(0, 0);
    AudioSfx* loop = controller->Play2DSound(Tone("hum", 0.5), true);
    world.StepFixed();
    // The source stops inside the call, but the object outlives it, so its source can still be
    // read on the next line.
    loop->FadeOutThenDestroy(0.0f);
    EXPECT_FALSE(loop->Source()->IsPlaying());
    world.StepFixed(2);
    EXPECT_EQ(EffectsUnder(*sfxParent), 0u);
}

}  // namespace

/*
 * Checks fades and clip changes on one music track whose volume is 0.8. The track's volume is the
 * level a fade-in climbs to, and the source's volume is where the sound stands now. Tests
 * therefore write the source's volume directly to begin a fade part-way, step the world and
 * compare the two. The track and its source each report whether they play, and the two can differ
 * after a clip change.
 */
#include <gtest/gtest.h>

#include "AudioControllerFixture.h"
#include "audio/AudioTrack.h"

namespace {

using freefall::AudioTrack;
using freefall::TrackType;

class AudioTrackTest : public audio_test::AudioControllerFixture {
protected:
    AudioTrack* track = nullptr;
    // Held apart from the track so that tests can read or set the live volume without changing the
    // track's own.
    engine::AudioSource* source = nullptr;

    void SetUp() override {
        engine::SceneObject& holder = world.CreateObject("Holder");
        AddTrack(world, holder, "Track", TrackType::Music);
        track = &Track("Track");
        source = track->Source();
        source->SetClip(Tone("loop", 10.0));
        track->SetVolume(0.8f);
    }
};

TEST_F(AudioTrackTest, CreationSilencesTheSourceAndLoopsMusic) {
    engine::SceneObject& holder = world.CreateObject("Other");
    AddTrack(world, holder, "Effects", TrackType::SFX);
    EXPECT_FALSE(Track("Effects").Loop());
    EXPECT_TRUE(Track("Track").Loop());
    EXPECT_FLOAT_EQ(Track("Effects").Source()->Volume(), 0.0f);
}

TEST_F(AudioTrackTest, FadeValuesAtGivenTimes) {
    struct Case {
        bool fadeIn;
        bool curved;
        float startShare;  // of Volume, where the source begins
        double at;         // seconds into a 2 s fade
        float expectedShare;
    };
    // Ease-in-out is symmetric: half way through it is half way up.
    const Case cases[] = {
        {true, false, 0.0f, 0.5, 0.25f},
        {true, false, 0.0f, 1.0, 0.5f},
        {true, true, 0.0f, 1.0, 0.5f},
        // From half way a fade takes half the time.
        {true, false, 0.5f, 0.5, 0.75f},
        {true, false, 0.5f, 1.0, 1.0f},
        {false, false, 1.0f, 1.0, 0.5f},
        {false, true, 1.0f, 1.0, 0.5f},
        {false, false, 0.5f, 0.5, 0.25f},
        {false, false, 0.5f, 1.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fadeIn " << c.fadeIn << " curved " << c.curved << " from "
                                          << c.startShare << " at " << c.at);
        // A fade-in case leaves the track playing at 0.8; stopping it lets a next case with a
        // share of 0 begin from silence.
        track->Stop();
        if (c.startShare > 0.0f) {
            track->Play();
            // Written last, because the fade starts from whatever volume the source has when it is
            // called.
            source->SetVolume(0.8f * c.startShare);
        }
        if (c.fadeIn) {
            track->FadeIn(2.0f, c.curved);
        } else {
            track->FadeOut(2.0f, c.curved);
        }
        StepSeconds(c.at);
        // Example: a fade-in from share 0.5 starts at 0.4 and has 1 s to go; after 0.5 s it is at
        // 0.6, which is 0.8 * 0.75.
        EXPECT_NEAR(source->Volume(), 0.8f * c.expectedShare, 0.02f);
        // Two more seconds cover even a full-length fade, so each case has ended whatever its
        // start.
        StepSeconds(2.0);
        EXPECT_FALSE(track->IsFading());
        EXPECT_EQ(track->IsPlaying(), c.fadeIn);
        EXPECT_EQ(source->IsPlaying(), c.fadeIn);
    }
}

TEST_F(AudioTrackTest, ACurvedFadeInEasesIn) {
    track->FadeIn(2.0f, true);
    StepSeconds(0.4);
    // 0.4 s is a fifth of the fade, where a linear one would stand at 0.16; easing in has to lag
    // behind that.
    EXPECT_LT(source->Volume(), 0.8f * 0.2f);
    EXPECT_GT(source->Volume(), 0.0f);
}

TEST_F(AudioTrackTest, AFadeOutFromSilenceStopsTheTrackAtOnce) {
    track->Play();
    source->SetVolume(0.0f);
    // With a share of 0 left to fade there is no time to fade over, so the stop happens within the
    // call.
    track->FadeOut(2.0f, true);
    EXPECT_FALSE(track->IsFading());
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTrackTest, AFadeOutOfATrackWithoutVolumeEndsWithoutDividingByIt) {
    track->Play();
    track->SetVolume(0.0f);
    // The source is now louder than its track, and its share, 0.5 / 0, has no value.
    source->SetVolume(0.5f);
    track->FadeOut(1.0f, false);
    StepSeconds(1.1);
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(AudioTrackTest, ANewFadeReplacesTheRunningOne) {
    track->FadeIn(2.0f, false);
    StepSeconds(1.0);
    track->FadeOut(2.0f, false);  // from 0.4 of 0.8: one second
    // This is 2.1 s after the fade-in began, so if that one were still running the source would be
    // at 0.8.
    StepSeconds(1.1);
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(AudioTrackTest, ANewClipWhilePlayingIsFadedInFromSilence) {
    track->Play();
    const auto other = Tone("other", 5.0);
    track->SetAudioClip(other);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(track->IsPlaying());  // the track still thinks it plays
    // Has to restart the source even though the track already reports that it plays.
    track->FadeIn(1.0f, false);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_EQ(source->Clip(), other);
    track->SetAudioClip(other);  // the same clip leaves playback alone
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace

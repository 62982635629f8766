/*
 * Checks how the controller moves music and ambience between tracks, how volumes and mutes
 * combine, and how music lists advance. Most tests start a clip, step to the middle of a
 * transition, compare the volume there, then step slightly past the end and check which track and
 * clip remain. The expected numbers follow from the durations in use: two seconds for a music fade
 * and five for an ambient one. Volumes are read at two places, the track's channel volume and its
 * source's volume, and only the second shows a fade in progress.
 */
#include <gtest/gtest.h>

#include "AudioControllerFixture.h"
#include "LogCapture.h"
#include "audio/AudioController.h"
#include "engine/EncryptedSettingsStore.h"

namespace {

using freefall::AudioController;
using freefall::AudioTrack;
using freefall::TrackType;
using freefall::Transition;

class AudioControllerTest : public audio_test::AudioControllerFixture {
protected:
    // Ten seconds is longer than any of these tests lets a clip play, so a silent track means it
    // was stopped and not that its clip ran out.
    std::shared_ptr<engine::AudioClip> a = Tone("a", 10.0);
    std::shared_ptr<engine::AudioClip> b = Tone("b", 10.0);

    // Reads the source, where the fade has been applied, unlike Track().Volume().
    float Heard(const std::string& track) const { return Track(track).Source()->Volume(); }
    bool Sounds(const std::string& track) const { return Track(track).Source()->IsPlaying(); }
    // Gives the raw pointer because tests ask whether it is the very same clip, not an equal one.
    const engine::AudioClip* ClipOn(const std::string& track) const {
        return Track(track).Source()->Clip().get();
    }
};

TEST_F(AudioControllerTest, CollectsItsTracksAndSetsTheirChannelVolumes) {
    Build(2, 1, [](AudioController& audio) {
        audio._musicVolume = 0.7f;
        audio._ambientVolume = 0.4f;
    });
    EXPECT_EQ(controller->Tracks().size(), 3u);
    EXPECT_FALSE(controller->IsMute());
    EXPECT_FLOAT_EQ(Track("Music1").Volume(), 0.7f);
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 0.4f);
    EXPECT_EQ(AudioController::Instance(), controller);
}

TEST_F(AudioControllerTest, ASecondControllerRemovesItsOwnObject) {
    Build();
    engine::SceneObject& other = world.CreateObject("Audio2");
    other.AddComponent<AudioController>();
    // The duplicate is looked for only after a step, when its removal has been carried out.
    world.StepFixed();
    EXPECT_EQ(world.Find("Audio2"), nullptr);
    EXPECT_EQ(AudioController::Instance(), controller);
}

TEST_F(AudioControllerTest, AStoredMuteSilencesTheTracksAndUnmuteRestoresTheAuthoredVolumes) {
    // Has to be stored before Build, because the controller takes up the mute when it wakes.
    engine::EncryptedSettingsStore::Shared().SetInt(AudioController::PREF_AUDIO_MUTE, 1);
    Build(1, 1, [](AudioController& audio) { audio._musicVolume = 0.6f; });
    EXPECT_TRUE(controller->IsMute());
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 0.0f);
    // The authored volume stays in the field while the tracks are silent, which is what the unmute
    // restores from.
    EXPECT_FLOAT_EQ(controller->_musicVolume, 0.6f);
    EXPECT_EQ(controller->Play2DSound(Tone("hit", 0.5), false)->Source()->Volume(), 0.0f);

    controller->UnMuteAll();
    EXPECT_FALSE(controller->IsMute());
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.6f);
    // Ambience was not authored in this test, so it returns to the default of 1.
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 1.0f);
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(AudioController::PREF_AUDIO_MUTE), 0);
    controller->MuteAll();
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(AudioController::PREF_AUDIO_MUTE), 1);
}

TEST_F(AudioControllerTest, PlayingMusicWithAFadeRisesAlongTheCurve) {
    Build();
    controller->PlayMusic(a, Transition::Fade);
    EXPECT_TRUE(controller->IsPlayingMusic());
    EXPECT_EQ(controller->MusicTrack(), &Track("Music0"));
    // Half of the two-second fade gives half the volume. The further 1.1 seconds go just past the
    // end, where the value must be exactly 1.
    StepSeconds(1.0);
    EXPECT_NEAR(Heard("Music0"), 0.5f, 0.02f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Heard("Music0"), 1.0f);
}

TEST_F(AudioControllerTest, AFadeChangeFadesOutThenStartsTheNewClipAtFullVolume) {
    Build();
    controller->PlayMusic(a, Transition::None);
    controller->PlayMusic(b, Transition::Fade);
    StepSeconds(1.0);
    // The old clip is still the one fading on this track. The new clip waits for the fade to end
    // and then starts on the same track without a rise of its own, so Music1 stays silent.
    EXPECT_NEAR(Heard("Music0"), 0.5f, 0.02f);
    EXPECT_EQ(ClipOn("Music0"), a.get());
    StepSeconds(1.1);
    EXPECT_EQ(ClipOn("Music0"), b.get());
    EXPECT_TRUE(Sounds("Music0"));
    EXPECT_FLOAT_EQ(Heard("Music0"), 1.0f);
    EXPECT_FALSE(Sounds("Music1"));
}

TEST_F(AudioControllerTest, CrossFadesAlternateBetweenTwoTracks) {
    Build();
    controller->PlayMusic(a, Transition::None);
    controller->PlayMusic(b, Transition::CrossFade);
    StepSeconds(0.5);
    // After 0.5 of 2 seconds a quarter of the change is done: the old track is at 1 - 0.25 = 0.75
    // and the new one at 0.25.
    EXPECT_NEAR(Heard("Music0"), 0.75f, 0.02f);
    EXPECT_NEAR(Heard("Music1"), 0.25f, 0.02f);
    // The current track changes over only when the cross-fade has finished, so halfway through it
    // is still the old one.
    EXPECT_EQ(controller->MusicTrack(), &Track("Music0"));
    StepSeconds(1.6);
    EXPECT_EQ(controller->MusicTrack(), &Track("Music1"));
    EXPECT_FALSE(Sounds("Music0"));
    EXPECT_FLOAT_EQ(Heard("Music1"), 1.0f);

    // Music0 was stopped by the first cross-fade and is free again, so the third clip goes back to
    // it.
    controller->PlayMusic(a, Transition::CrossFade);
    StepSeconds(2.1);
    EXPECT_EQ(controller->MusicTrack(), &Track("Music0"));
    EXPECT_EQ(ClipOn("Music0"), a.get());
    EXPECT_TRUE(Sounds("Music0"));
    EXPECT_FALSE(Sounds("Music1"));
}

TEST_F(AudioControllerTest, ACrossFadeInterruptedByAnotherStillEndsAudible) {
    Build();
    controller->PlayMusic(a, Transition::None);
    controller->PlayMusic(b, Transition::CrossFade);
    // Stops halfway, with b at half volume on Music1 and Music0 still the current track. The next
    // clip therefore replaces b on Music1, and the abandoned cross-fade must not silence or hold
    // back that track later.
    StepSeconds(1.0);
    const auto c = Tone("c", 10.0);
    controller->PlayMusic(c, Transition::CrossFade);  // Music1 is still the free one
    StepSeconds(2.1);
    EXPECT_EQ(controller->MusicTrack(), &Track("Music1"));
    EXPECT_EQ(ClipOn("Music1"), c.get());
    EXPECT_TRUE(Sounds("Music1"));
    EXPECT_FLOAT_EQ(Heard("Music1"), 1.0f);
}

TEST_F(AudioControllerTest, ACrossFadeWithOneTrackFallsBackToAFade) {
    Build(1, 0);
    // Created before the calls so that it catches the message they log. Any line may match, so
    // other log output does no harm.
    LogCapture log;
    controller->PlayMusic(a, Transition::None);
    controller->PlayMusic(b, Transition::CrossFade);
    bool logged = false;
    for (const auto& line : log.Lines()) logged |= line.text == AudioController::NO_FREE_TRACK_FOR_CROSS_FADE;
    EXPECT_TRUE(logged);
    // These are the values of a plain fade: the old clip at half after one second, then the new
    // one at full volume on the same track.
    StepSeconds(1.0);
    EXPECT_NEAR(Heard("Music0"), 0.5f, 0.02f);
    StepSeconds(1.1);
    EXPECT_EQ(ClipOn("Music0"), b.get());
    EXPECT_FLOAT_EQ(Heard("Music0"), 1.0f);
}

TEST_F(AudioControllerTest, StoppingMusicEndsAPendingChangeAndTheChannelCanStartAgain) {
    Build(1, 0);
    controller->PlayMusic(a, Transition::None);
    controller->PlayMusic(b, Transition::Fade);
    StepSeconds(0.5);
    // Arrives a quarter of the way into the change from a to b, while b is still waiting to start.
    controller->StopMusic(Transition::Fade);
    // The channel counts as stopped at once, although its source is still fading out.
    EXPECT_FALSE(controller->IsPlayingMusic());
    // Long enough for the 1.5 seconds left of the old change and for the whole stop fade, so a
    // late start of b would show.
    StepSeconds(3.0);
    EXPECT_FALSE(Sounds("Music0"));  // the pending change did not start b after the stop

    controller->PlayMusic(b, Transition::None);  // the single track is taken again
    EXPECT_TRUE(Sounds("Music0"));
    EXPECT_EQ(ClipOn("Music0"), b.get());
}

TEST_F(AudioControllerTest, PlayingAfterAFadingStopKeepsTheNewClip) {
    Build(1, 0);
    controller->PlayMusic(a, Transition::None);
    controller->StopMusic(Transition::Fade);
    // The stop is still fading when b begins. If that fade were left running, its end would stop
    // the track or drag down the volume of b within the next three seconds.
    StepSeconds(0.5);
    controller->PlayMusic(b, Transition::None);
    StepSeconds(3.0);
    EXPECT_TRUE(Sounds("Music0"));
    EXPECT_FLOAT_EQ(Heard("Music0"), 1.0f);
}

TEST_F(AudioControllerTest, AmbienceUsesItsOwnTracksAndFadeDuration) {
    Build();
    controller->PlayAmbient(a, Transition::None);
    controller->PlayAmbient(b, Transition::CrossFade);
    // Half of the five-second ambient fade. The later 2.6 seconds bring the total to 5.1, just
    // past its end.
    StepSeconds(2.5);
    EXPECT_NEAR(Heard("Ambient1"), 0.5f, 0.02f);
    EXPECT_EQ(controller->AmbientTrack(), &Track("Ambient0"));
    StepSeconds(2.6);
    EXPECT_EQ(controller->AmbientTrack(), &Track("Ambient1"));
    EXPECT_FALSE(Sounds("Music0"));
    controller->StopAmbient(Transition::None);
    EXPECT_FALSE(controller->IsPlayingAmbient());
    EXPECT_FALSE(Sounds("Ambient1"));
}

TEST_F(AudioControllerTest, MusicVolumeRampsOverTheGivenTime) {
    Build();
    controller->PlayMusic(a, Transition::None);
    controller->SetVolume(0.2f, TrackType::Music, 2.0f);
    // Halfway from 1.0 to 0.2 is 1.0 - 0.8 / 2 = 0.6. The idle Music1 must follow too, or a later
    // cross-fade would start at the old volume.
    StepSeconds(1.0);
    EXPECT_NEAR(controller->_musicVolume, 0.6f, 0.01f);
    EXPECT_NEAR(Heard("Music0"), 0.6f, 0.01f);
    EXPECT_NEAR(Track("Music1").Volume(), 0.6f, 0.01f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(controller->_musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(Track("Music1").Volume(), 0.2f);
    controller->SetVolume(0.5f, TrackType::Ambient, 0.0f);
    // A change with zero duration is given one step to take effect.
    world.StepFixed();
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 0.5f);
}

TEST_F(AudioControllerTest, MutingTwiceKeepsTheVolumeToRestore) {
    Build(1, 1, [](AudioController& audio) { audio._musicVolume = 0.7f; });
    controller->Mute(TrackType::Music);
    // The volume is already 0 here. Saving it again as the one to restore would leave the channel
    // silent after the unmute.
    controller->Mute(TrackType::Music);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.0f);
    controller->UnMute(TrackType::Music);
    EXPECT_FLOAT_EQ(controller->_musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.7f);
    controller->UnMute(TrackType::Music);  // not muted: nothing to restore
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.7f);

    // A channel mute under the global one: each unmute gives back only its own share.
    controller->Mute(TrackType::Ambient);
    controller->MuteAll();
    controller->UnMuteAll();
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.7f);
    // Ambience stays silent because its own mute was set before the global one and is still in
    // force.
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 0.0f);
    controller->UnMute(TrackType::Ambient);
    EXPECT_FLOAT_EQ(Track("Ambient0").Volume(), 1.0f);
}

TEST_F(AudioControllerTest, VolumeChangesWhileMutedWaitForTheUnmute) {
    Build();
    const auto loop = Tone("loop", 1.0);
    freefall::AudioSfx* effect = controller->Play2DSound(loop, 0.5f, true);
    controller->Mute(TrackType::Music);
    // The channel is muted, so the ramp changes only the volume to come back to. The two changes
    // after MuteAll do the same under the global mute.
    controller->SetVolume(0.3f, TrackType::Music, 1.0f);
    controller->MuteAll();
    controller->SetVolume(0.4f, TrackType::Ambient, 0.0f);
    controller->SetVolume(0.8f, TrackType::SFX, 0.0f);
    // Outlasts the one-second music ramp, so the target of 0.3 has been reached before the unmute.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Track("Ambient1").Volume(), 0.0f);
    EXPECT_FLOAT_EQ(effect->Source()->Volume(), 0.0f);

    controller->UnMuteAll();
    EXPECT_FLOAT_EQ(Track("Ambient1").Volume(), 0.4f);
    EXPECT_FLOAT_EQ(effect->Source()->Volume(), 0.4f);  // its own half of the new 0.8
    // Lifting the global mute does not lift the channel's own one.
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.0f);
    controller->UnMute(TrackType::Music);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.3f);
}

TEST_F(AudioControllerTest, AMuteDuringAVolumeRampRemembersWhereItWasGoing) {
    Build();
    controller->SetVolume(0.2f, TrackType::Music, 2.0f);
    // The ramp is at about 0.6 when the mute comes. The unmute must give its target of 0.2, not
    // the value it was caught at or the 1.0 it started from.
    StepSeconds(1.0);
    controller->Mute(TrackType::Music);
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.0f);
    controller->UnMute(TrackType::Music);
    EXPECT_FLOAT_EQ(Track("Music0").Volume(), 0.2f);
}

// Adds two music lists to the setup, with clips of different lengths so that the time of each
// change tells which clip was playing.
class MusicListTest : public AudioControllerTest {
protected:
    std::shared_ptr<engine::AudioClip> one = Tone("one", 1.0);
    std::shared_ptr<engine::AudioClip> two = Tone("two", 2.0);

    // Both lists go in before the controller wakes. The second has no clips, for the case where a
    // known name has nothing to play.
    void BuildWithLists() {
        Build(2, 0, [this](AudioController& audio) {
            freefall::MusicList list;
            list._name = "Level";
            list._audioClips = {one, two};
            audio._musicLists.push_back(list);
            freefall::MusicList empty;
            empty._name = "Empty";
            audio._musicLists.push_back(empty);
        });
    }
};

TEST_F(MusicListTest, PlaysItsClipsInTurnEachForItsLength) {
    BuildWithLists();
    controller->PlayMusicList("Level", false);
    EXPECT_TRUE(controller->IsPlayingMusicList());
    EXPECT_EQ(ClipOn("Music0"), one.get());
    // Just past the one second of the first clip. Two more seconds make 3.05, past 1 + 2 = 3, so
    // the list has wrapped to its first clip.
    StepSeconds(1.05);
    EXPECT_EQ(ClipOn("Music0"), two.get());
    StepSeconds(2.0);
    EXPECT_EQ(ClipOn("Music0"), one.get());
    EXPECT_FLOAT_EQ(Heard("Music0"), 1.0f);
}

TEST_F(MusicListTest, TheSameNameIsIgnoredOnlyWhileTheListPlays) {
    BuildWithLists();
    controller->PlayMusicList("Level", false);
    StepSeconds(1.05);
    // Ignored because this list is already playing. A restart or a skip would have moved it off
    // the second clip.
    controller->PlayMusicList("Level", false);
    EXPECT_EQ(ClipOn("Music0"), two.get());

    controller->PlayMusic(a, Transition::None);
    // A single track ends list playback, but the list stays remembered as the current one. The
    // name alone is therefore not enough to ignore the next request.
    EXPECT_FALSE(controller->IsPlayingMusicList());
    ASSERT_NE(controller->CurrentMusicList(), nullptr);
    controller->PlayMusicList("Level", false);  // starts again after the single track
    StepSeconds(2.1);                           // the single track fades out first
    EXPECT_TRUE(controller->IsPlayingMusicList());
    EXPECT_EQ(ClipOn("Music0"), one.get());  // resumes after the clip it last played

    controller->StopMusic(Transition::None);
    // Stopping, unlike playing a single track, also forgets the list.
    EXPECT_EQ(controller->CurrentMusicList(), nullptr);
    EXPECT_FALSE(controller->IsPlayingMusicList());
    controller->PlayMusicList("Level", false);
    EXPECT_TRUE(controller->IsPlayingMusicList());
}

TEST_F(MusicListTest, UnknownAndEmptyListsAreReportedAndTheMusicGoesOn) {
    BuildWithLists();
    controller->PlayMusic(a, Transition::None);
    LogCapture log;
    controller->PlayMusicList("Missing", false);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Unable to find music list named Missing");
    // The missing name adds one more log line besides the error.
    EXPECT_EQ(log.Lines().size(), 2u);
    controller->PlayMusicList("Empty", true);
    EXPECT_EQ(log.Warnings().size(), 1u);
    controller->PlayMusicList("", false);
    StepSeconds(1.0);
    EXPECT_EQ(ClipOn("Music0"), a.get());
    EXPECT_TRUE(Sounds("Music0"));
    EXPECT_FALSE(controller->IsPlayingMusicList());
}

TEST(MusicList, NextWrapsShuffleKeepsEveryClipAndAnEmptyListGivesNone) {
    freefall::MusicList list;
    // With no clips there is nothing to wrap to, so the result is null.
    EXPECT_EQ(list.NextMusic(), nullptr);
    auto x = engine::AudioClip::Silence("x", 0.1);
    auto y = engine::AudioClip::Silence("y", 0.1);
    auto z = engine::AudioClip::Silence("z", 0.1);
    list._audioClips = {x, y, z};
    EXPECT_EQ(list.NextMusic(), x);
    EXPECT_EQ(list.NextMusic(), y);
    EXPECT_EQ(list.NextMusic(), z);
    EXPECT_EQ(list.NextMusic(), x);
    list.Shuffle();
    // The four calls above went through 0, 1, 2 and back to 0, and after the shuffle the index
    // must be 0 as well.
    EXPECT_EQ(list._currentIndex, 0);
    EXPECT_EQ(list._audioClips.size(), 3u);
    // Three entries with each of the three clips found means none was lost or doubled.
    for (const auto& clip : {x, y, z}) {
        EXPECT_NE(std::find(list._audioClips.begin(), list._audioClips.end(), clip), list._audioClips.end());
    }
    list.Reset();
    // One before the first clip, so the next call moves on to index 0.
    EXPECT_EQ(list._currentIndex, -1);
}

}  // namespace

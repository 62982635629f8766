// The boot scene's audio rig as the game builds it: its tracks and lists from the tuning
// file, the wind fading in and the music cross-fading at the tuned times, the stored
// mute restored at start, and the mute key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "audio/AudioController.h"
#include "audio/AudioTrack.h"
#include "content/audio/GameSounds.h"
#include "content/sound/AudioTuning.h"
#include "content/sound/GameAudio.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"

using freefall::AudioController;
using freefall::AudioTrack;
using freefall::AudioTuning;
using freefall::GameSounds;
using freefall::TrackType;
using freefall::Transition;

namespace {

// Builds the game's audio rig in a headless world and steps it frame by frame, reading the volumes
// straight off the tracks' sources. Expected values come from the shipped tuning, so retuning the
// game does not break the cases. Fades are sampled half way and just past their end, and the mute
// is driven through the settings store, the controller and the keyboard in turn. The rig needs one
// step after it is built before its wind and music play, so the cases step the world before asking
// for a current track.
constexpr double FRAME = 1.0 / 60.0;

class GameAudioTest : public ::testing::Test {
protected:
    // Declared before the world, so it is constructed first and destroyed last.
    TestDataDir data;
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    const AudioTuning& tuning = AudioTuning::Shipped();

    // Turns seconds into whole frames, rounding to the nearest: 0.5 s gives 30 steps and 0.51 s
    // gives 31. Without the added 0.5, a quotient that lands a hair under 30 would be cut to 29.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    static float SourceVolume(const AudioTrack* track) { return track->Source()->Volume(); }
    // The world steps once with the key down and once after its release, so a second call with the
    // same key counts as a new press and not as one long hold.
    void PressKey(engine::KeyCode key) {
        engine::InputSystem::Of(world).Injected().PressKey(key);
        world.StepFixed();
        engine::InputSystem::Of(world).Injected().ReleaseKey(key);
        world.StepFixed();
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path =
            (std::filesystem::path(engine::Application::PersistentDataPath()) / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(GameAudioTest, TheTuningFileIsReadAndABadOneKeepsTheDefaults) {
    AudioTuning good;
    ASSERT_TRUE(AudioTuning::Load(
        WriteFile("good.json", R"({"musicVolume": 0.25, "cues": {"gunshot": 0.1}})"), good));
    EXPECT_FLOAT_EQ(good.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(good.cues.gunshot, 0.1f);
    EXPECT_FLOAT_EQ(good.ambientVolume, AudioTuning{}.ambientVolume) << "a member left out keeps its default";

    struct Case {
        const char* name;
        const char* text;   // null: no file at all
        const char* named;  // what the error line must name
    };
    // The four cases fail at different stages: no file, text that ends in the middle of a member,
    // a string where a number belongs inside a nested object, and a well-formed number that is out
    // of range, since a rig needs at least one music track.
    const Case cases[] = {
        {"missing.json", nullptr, "missing.json"},
        {"broken.json", "{\"musicVolume\": ", "broken.json"},
        {"wrongtype.json", R"({"cues": {"parachute": "loud"}})", "parachute"},
        {"notracks.json", R"({"musicTracks": 0})", "musicTracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string path = c.text != nullptr ? WriteFile(c.name, c.text)
                                                   : engine::Application::PersistentDataPath() + "/" + c.name;
        // Starts out with the defaults, so the checks below show that a failed Load left these two
        // members as they were.
        AudioTuning tuned;
        EXPECT_FALSE(AudioTuning::Load(path, tuned));
        EXPECT_FLOAT_EQ(tuned.musicVolume, AudioTuning{}.musicVolume);
        EXPECT_EQ(tuned.musicTracks, AudioTuning{}.musicTracks);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.named), std::string::npos) << log.Errors()[0];
    }
}

TEST_F(GameAudioTest, TheRigHasTheTunedTracksAndTheWindFadesInOnTheAmbientChannel) {
    AudioController& audio = freefall::BuildGameAudio(world);
    EXPECT_EQ(audio.GetTracks(TrackType::Music).size(), static_cast<size_t>(tuning.musicTracks));
    EXPECT_EQ(audio.GetTracks(TrackType::Ambient).size(), static_cast<size_t>(tuning.ambientTracks));
    ASSERT_NE(audio.GetMusicList(tuning.menuMusicList), nullptr);
    ASSERT_NE(audio.GetMusicList(tuning.playMusicList), nullptr);

    world.StepFixed();  // the first frame starts the wind and the calm list
    const AudioTrack* wind = audio.AmbientTrack();
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->Source()->Clip()->Name(), GameSounds::WIND);
    EXPECT_TRUE(wind->Source()->Loop());
    // The ease-in-out fade is at half way at half its duration, and full at its end.
    const double startedAt = world.GetTime().GameTime();
    StepSeconds(tuning.ambientFadeDuration * 0.5 - (world.GetTime().GameTime() - startedAt));
    // The fade began during the step above, so the sample falls a frame or so away from the exact
    // middle, where an ease-in-out curve is at its steepest. The band of 4% of the tuned volume
    // allows for that.
    EXPECT_NEAR(SourceVolume(wind), tuning.ambientVolume * 0.5f, tuning.ambientVolume * 0.04f);
    // The extra 0.05 s is three frames past the end, so the volume can then be compared for
    // equality and not within a band.
    StepSeconds(tuning.ambientFadeDuration * 0.5 + 0.05);
    EXPECT_FLOAT_EQ(SourceVolume(wind), tuning.ambientVolume);

    ASSERT_TRUE(audio.IsPlayingMusicList());
    EXPECT_EQ(audio.MusicTrack()->Source()->Clip()->Name(), GameSounds::MENU_MUSIC);
    EXPECT_FLOAT_EQ(SourceVolume(audio.MusicTrack()), tuning.musicVolume);
}

TEST_F(GameAudioTest, ACrossFadeOnTheRigMovesBetweenItsTwoMusicTracksOverTheTunedTime) {
    AudioController& audio = freefall::BuildGameAudio(world);
    world.StepFixed();
    AudioTrack* calm = audio.MusicTrack();
    ASSERT_NE(calm, nullptr);
    audio.PlayMusic(GameSounds::Shared().Get(GameSounds::GAME_MUSIC), Transition::CrossFade);
    world.StepFixed();
    // While the fade runs the channel still counts the calm track as its current one, so the free
    // track is the one that already carries the new clip.
    AudioTrack* driving = audio.GetFreeTrack(TrackType::Music);
    ASSERT_NE(driving, nullptr);
    ASSERT_NE(driving, calm);
    EXPECT_EQ(driving->Source()->Clip()->Name(), GameSounds::GAME_MUSIC);

    // Linear both ways: at half the fade each track is at half its volume.
    StepSeconds(tuning.musicFadeDuration * 0.5 - FRAME);
    // One frame of the fade was already spent in the step before the tracks were looked up, which
    // is why the wait above is half the fade less one frame.
    EXPECT_NEAR(SourceVolume(driving), tuning.musicVolume * 0.5f, tuning.musicVolume * 0.03f);
    EXPECT_NEAR(SourceVolume(calm), tuning.musicVolume * 0.5f, tuning.musicVolume * 0.03f);
    EXPECT_EQ(audio.MusicTrack(), calm) << "the channel switches tracks only at the end";
    StepSeconds(tuning.musicFadeDuration * 0.5 + 0.05);
    EXPECT_EQ(audio.MusicTrack(), driving);
    EXPECT_FLOAT_EQ(SourceVolume(driving), tuning.musicVolume);
    EXPECT_FLOAT_EQ(SourceVolume(calm), 0.0f);
    // The outgoing track must be stopped as well, not just left running at volume 0.
    EXPECT_FALSE(calm->Source()->IsPlaying());
}

TEST_F(GameAudioTest, AStoredMuteIsRestoredAtStartAndUnmuteBringsBackTheTunedVolumes) {
    // Must be stored before the rig is built, because the rig takes up the setting when it starts.
    engine::EncryptedSettingsStore::Shared().SetInt(AudioController::PREF_AUDIO_MUTE, 1);
    AudioController& audio = freefall::BuildGameAudio(world);
    // Waits until the wind's fade would be over: a fade that ignored the mute would have brought
    // the ambient track to its tuned volume by now.
    StepSeconds(tuning.ambientFadeDuration + 0.1);
    ASSERT_TRUE(audio.IsMute());
    for (const AudioTrack* track : audio.GetTracks(TrackType::Music))
        EXPECT_FLOAT_EQ(SourceVolume(track), 0.0f);
    for (const AudioTrack* track : audio.GetTracks(TrackType::Ambient))
        EXPECT_FLOAT_EQ(SourceVolume(track), 0.0f);
    // A muted controller still hands out an effect; it is the source's volume that is held at 0,
    // although 1.0 is asked for.
    freefall::AudioSfx* tap = audio.Play2DSound(GameSounds::Shared().Get(GameSounds::UI_TAP), 1.0f, false);
    ASSERT_NE(tap, nullptr);
    EXPECT_FLOAT_EQ(tap->Source()->Volume(), 0.0f);

    audio.UnMuteAll();
    // No step comes between the unmute and these checks, so the volumes have to be back at once,
    // without a new fade.
    EXPECT_FLOAT_EQ(SourceVolume(audio.AmbientTrack()), tuning.ambientVolume);
    EXPECT_FLOAT_EQ(SourceVolume(audio.MusicTrack()), tuning.musicVolume);
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(AudioController::PREF_AUDIO_MUTE), 0);
}

TEST_F(GameAudioTest, TheMuteKeyMutesAndUnmutesAndTheStoreFollows) {
    AudioController& audio = freefall::BuildGameAudio(world);
    StepSeconds(0.5);
    ASSERT_FALSE(audio.IsMute());
    PressKey(engine::KeyCode::M);
    EXPECT_TRUE(audio.IsMute());
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(AudioController::PREF_AUDIO_MUTE), 1);
    EXPECT_FLOAT_EQ(SourceVolume(audio.MusicTrack()), 0.0f);
    // A different key in between shows that the toggle answers to M alone and not to any press.
    PressKey(engine::KeyCode::N);
    EXPECT_TRUE(audio.IsMute()) << "another key changes nothing";
    PressKey(engine::KeyCode::M);
    EXPECT_FALSE(audio.IsMute());
    EXPECT_EQ(engine::EncryptedSettingsStore::Shared().GetInt(AudioController::PREF_AUDIO_MUTE), 0);
    EXPECT_FLOAT_EQ(SourceVolume(audio.MusicTrack()), tuning.musicVolume);
}

}  // namespace

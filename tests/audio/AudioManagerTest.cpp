/*
 * Drives AudioManager from building its pools through playing, muting, pausing and stopping, and
 * treats the logged text as part of the behaviour. Play takes the player at the front of a pool's
 * queue and moves it to the back. A PoolOf result taken before any Play therefore lists players in
 * creation order, while one taken afterwards has the player used last at its end. Players outside
 * the pools join the manager through PlaySpatialized or at their first frame, and from then on its
 * channel-wide calls reach them too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "audio/AudioFixture.h"
#include "audio/AudioManager.h"

namespace audio_test {
namespace {

using VelmoraTools::AudioData;
using VelmoraTools::AudioManager;
using VelmoraTools::AudioObject;
using VelmoraTools::Channels;

class AudioManagerTest : public AudioFixture {};

TEST_F(AudioManagerTest, BuildsOnePoolPerEntryWithNamedPlayersInCreationOrder) {
    auto laser = Sound("Laser");
    auto powerUp = Sound("PowerUp");
    auto theme = Sound("Music_1", Channels::Music);
    // The entry names differ from the channel names, so the channels expected below have to come
    // from the sounds.
    Start({Entry("Effects", 3, {laser, powerUp}, true), Entry("Tracks", 2, {theme}, false)});

    ASSERT_EQ(manager->Pools().size(), 2u);
    EXPECT_EQ(manager->Pools()[0].channel, Channels::SFX);
    EXPECT_EQ(manager->Pools()[1].channel, Channels::Music);
    // The assets form one flat list, by entry first and then by position within the entry.
    EXPECT_EQ(manager->AllAudioData(), (std::vector<std::shared_ptr<AudioData>>{laser, powerUp, theme}));
    EXPECT_EQ(manager->AllAudioObjects().size(), 5u);

    engine::SceneObject* effects = manager->Owner().FindChild("Effects");
    ASSERT_NE(effects, nullptr);
    const std::vector<AudioObject*> sfx = PoolOf(Channels::SFX);
    ASSERT_EQ(sfx.size(), 3u);
    for (size_t index = 0; index < sfx.size(); ++index) {
        // Nothing has played yet, so queue order is still creation order: index 0 is "Effects_1"
        // and index 2 is "Effects_3".
        EXPECT_EQ(sfx[index]->Owner().Name(), "Effects_" + std::to_string(index + 1));
        EXPECT_EQ(sfx[index]->Owner().Parent(), effects);
        EXPECT_TRUE(sfx[index]->canOverride);
        EXPECT_EQ(sfx[index]->channel, Channels::SFX);
        EXPECT_FALSE(sfx[index]->IsPlaying());
    }
    const std::vector<AudioObject*> music = PoolOf(Channels::Music);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_FALSE(music[0]->canOverride);
    EXPECT_EQ(music[1]->Owner().Name(), "Tracks_2");
}

TEST_F(AudioManagerTest, PlayerCountIsKeptBetweenOneAndNineHundredNinetyNine) {
    struct Case {
        int asked;
        size_t made;
    };
    // 0 and -4 are raised to 1, 1 stays as it is, and 1200 is lowered to 999.
    for (const Case& each : {Case{0, 1}, Case{-4, 1}, Case{1, 1}, Case{1200, 999}}) {
        // Each case has its own world, gone by the end of the pass, because a manager created
        // beside a living one would build nothing.
        engine::World fresh{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
        auto& made = fresh.CreateObject("Audio").AddComponent<AudioManager>(
            std::vector<VelmoraTools::ChannelData>{Entry("SFX", each.asked, {Sound("Laser")})}, 1.0f);
        ASSERT_EQ(made.Pools().size(), 1u);
        EXPECT_EQ(made.Pools()[0].audioObjects.Count(), each.made) << "asked for " << each.asked;
        EXPECT_EQ(made.AllAudioObjects().size(), each.made);
    }
}

TEST_F(AudioManagerTest, AnEntryWithoutSoundsIsSkippedWithAWarningAndTheOthersAreBuilt) {
    LogCapture log;
    auto laser = Sound("Laser");
    // The empty entry comes first, so building has to carry on past it rather than stop there.
    Start({Entry("Empty", 4, {}), Entry("SFX", 2, {laser})});

    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{
                  "(AudioManager) channel entry \"Empty\" has no sounds: no pool is made for it."});
    EXPECT_EQ(manager->Owner().FindChild("Empty"), nullptr);
    ASSERT_EQ(manager->Pools().size(), 1u);
    EXPECT_EQ(manager->AllAudioObjects().size(), 2u);
    manager->Play(laser);
    // The pool is read after the Play, so the player that was at index 0 now stands at index 1,
    // the back of the queue.
    EXPECT_TRUE(PoolOf(Channels::SFX)[1]->IsPlaying());
}

TEST_F(AudioManagerTest, TheFourthSoundOnThreePlayersReusesTheFirstAndCutsItsSound) {
    auto a = Sound("A");
    auto b = Sound("B");
    auto c = Sound("C");
    auto d = Sound("D");
    Start({Entry("SFX", 3, {a, b, c, d})});
    // Taken before the first Play, so the indexes below keep meaning first, second and third
    // created player.
    const std::vector<AudioObject*> players = PoolOf(Channels::SFX);

    manager->Play(a);
    manager->Play(b);
    manager->Play(c);
    // Moves A away from its start while all three one-second tones still sound. The later time of
    // 0.0 then shows that D began afresh on the reused player.
    StepSeconds(0.1);
    manager->Play(d);

    EXPECT_EQ(players[0]->currentAudioData, d);
    EXPECT_EQ(players[0]->Source().Clip(), d->audioClip);
    EXPECT_DOUBLE_EQ(players[0]->Source().Time(), 0.0);
    EXPECT_EQ(players[1]->currentAudioData, b);
    EXPECT_EQ(players[2]->currentAudioData, c);
    for (AudioObject* player : players) EXPECT_TRUE(player->IsPlaying());
    // The rotation goes on: the next sound lands on the second player.
    manager->Play(a);
    EXPECT_EQ(players[1]->currentAudioData, a);
}

TEST_F(AudioManagerTest, APoolsHighWaterMarkIsTheMostPlayersSoundingAtOnce) {
    auto shortSound = Sound("Short", Channels::SFX, 0.2);
    Start({Entry("SFX", 3, {shortSound})});
    manager->Play(shortSound);
    manager->Play(shortSound);
    EXPECT_EQ(manager->Pools()[0].highWater, 2u);
    // The tones last 0.2 seconds, so after this step the next Play has one player sounding. The
    // mark stays at 2 because it records a maximum, not the current number.
    StepSeconds(0.5);  // both have ended
    manager->Play(shortSound);
    EXPECT_EQ(manager->Pools()[0].highWater, 2u);
    // One player is already sounding. The first two of these plays bring the pool to three, and
    // the other three each cut a sound, so the mark stops at 3.
    for (int i = 0; i < 5; ++i) manager->Play(shortSound);
    EXPECT_EQ(manager->Pools()[0].highWater, 3u) << "a full pool cuts sounds rather than growing";
}

TEST_F(AudioManagerTest, SoundsAreFoundByAssetIdentifierAndEnumeration) {
    auto boom = Sound("Big Boom");
    auto laser = Sound("Laser");
    auto theme = Sound("Music_1", Channels::Music);
    Start({Entry("SFX", 2, {boom, laser}), Entry("Music", 1, {theme})});

    EXPECT_EQ(boom->ID(), "Big_Boom");
    EXPECT_EQ(manager->Find("Big_Boom"), boom);
    // Lookup goes by the identifier with underscores; the asset's name with its space does not
    // match.
    EXPECT_EQ(manager->Find("Big Boom"), nullptr);

    manager->Play("Big_Boom");
    // Index 1 is right for both effects. The first Play uses the first player and sends it to the
    // back, then the second Play does the same with the other player.
    EXPECT_EQ(PoolOf(Channels::SFX)[1]->currentAudioData, boom);
    // An enumeration value stands for the asset whose identifier equals the enumerator's name,
    // here "Laser".
    manager->Play(VelmoraTools::SFX::Laser);
    EXPECT_EQ(PoolOf(Channels::SFX)[1]->currentAudioData, laser);
    manager->Play(VelmoraTools::Music::Music_1);
    EXPECT_TRUE(PoolOf(Channels::Music)[0]->IsPlaying());
    EXPECT_EQ(PoolOf(Channels::Music)[0]->currentAudioData, theme);
}

TEST_F(AudioManagerTest, FailedLookupsWarnWithTheValueAndChangeNothing) {
    Start({Entry("SFX", 2, {Sound("Laser")})});
    AudioObject& loose = LoosePlayer("Emitter");
    // No enumerator of this type goes with 7 in the expected text, so the warning shows the number
    // instead of a name.
    const auto unknownSfx = static_cast<VelmoraTools::SFX>(7);
    struct Case {
        // Stored as a function so that the call runs inside the loop, after that case's own log
        // capture has begun.
        std::function<void()> call;
        std::string warning;
    };
    // Covers an unknown identifier, a value without a name, a named value whose asset was not
    // given to the manager, and an asset that belongs to no pool. The last has a shorter message
    // of its own. Stops reports under "(Stop)", the same label as Stop.
    const std::vector<Case> cases = {
        {[&] { manager->Play("Nope"); }, "(Play) Nope AudioData ID was not found."},
        {[&] { manager->Play(unknownSfx); },
         "(Play) 7 AudioData was not found or is not an audio enum value."},
        {[&] { manager->Play(VelmoraTools::SFX::PowerUp); },
         "(Play) PowerUp AudioData was not found or is not an audio enum value."},
        {[&] { manager->PlaySpatialized("Nope", loose); },
         "(Play Spatialized) Nope AudioData ID was not found."},
        {[&] { manager->PlaySpatialized(VelmoraTools::Music::Music_2, loose); },
         "(Play Spatialized) Music_2 AudioData was not found or is not an audio enum value."},
        {[&] { manager->Pause("Nope"); }, "(Pause) Nope AudioData ID was not found."},
        {[&] { manager->Resume(VelmoraTools::SFX::PowerUp); },
         "(Resume) PowerUp AudioData was not found or is not an audio enum value."},
        {[&] { manager->Stop("Nope"); }, "(Stop) Nope AudioData ID was not found."},
        {[&] { manager->Stops(VelmoraTools::Music::Music_1); },
         "(Stop) Music_1 AudioData was not found or is not an audio enum value."},
        {[&] { manager->Play(Sound("Theme", Channels::Music)); }, "(Play) Theme AudioData was not found."},
    };
    for (const Case& each : cases) {
        // A new capture for each case means the comparison also fails if a call logs a second
        // warning.
        LogCapture log;
        each.call();
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{each.warning});
    }
    for (AudioObject* player : PoolOf(Channels::SFX)) EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(loose.IsPlaying());
}

TEST_F(AudioManagerTest, VolumeAndPitchComeFromTheAssetUnlessGiven) {
    auto data = Sound("Laser");
    data->volume = 0.5f;
    data->volumeRatio = 0.8f;
    data->pitch = 1.5f;
    Start({Entry("SFX", 1, {data})});
    AudioObject& player = *PoolOf(Channels::SFX)[0];

    manager->Play(data);
    // Volume times ratio times global volume: 0.5 * 0.8 * 1.0 = 0.4. BaseVolume holds only the
    // first factor, without the ratio or the global volume.
    EXPECT_FLOAT_EQ(player.Source().Volume(), 0.4f);
    EXPECT_FLOAT_EQ(player.BaseVolume(), 0.5f);
    EXPECT_FLOAT_EQ(player.Source().Pitch(), 1.5f);

    manager->ChangeVolume(0.5f);
    manager->Play(data, 0.25f, 0.75f);
    // The given volume replaces the asset's 0.5 but not its ratio, and the global volume still
    // applies: 0.25 * 0.8 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(player.Source().Volume(), 0.25f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(player.BaseVolume(), 0.25f);
    EXPECT_FLOAT_EQ(player.Source().Pitch(), 0.75f);
}

TEST_F(AudioManagerTest, GlobalVolumeIsClampedAndReachesOnlyPlayingSounds) {
    auto shortSound = Sound("Blip", Channels::SFX, 0.1);
    auto longSound = Sound("Hum", Channels::SFX, 5.0);
    longSound->volumeRatio = 0.5f;
    Start({Entry("SFX", 2, {shortSound, longSound})});
    const std::vector<AudioObject*> players = PoolOf(Channels::SFX);
    manager->Play(shortSound);
    manager->Play(longSound);
    // After half a second the 0.1-second sound has ended and the 5-second one goes on, giving one
    // idle and one sounding player to compare.
    StepSeconds(0.5);
    ASSERT_FALSE(players[0]->IsPlaying());
    ASSERT_TRUE(players[1]->IsPlaying());

    manager->ChangeVolume(0.5f);
    // 1.0 * 0.5 ratio * 0.5 global = 0.25.
    EXPECT_FLOAT_EQ(players[1]->Source().Volume(), 0.25f);
    EXPECT_FLOAT_EQ(players[0]->Source().Volume(), 1.0f);  // ended: keeps its volume until its next Play

    // Values outside 0 to 1 are brought to the nearer limit, so -2 acts as 0 and 3 acts as 1.
    manager->ChangeVolume(-2.0f);
    EXPECT_FLOAT_EQ(manager->globalVolume, 0.0f);
    EXPECT_FLOAT_EQ(players[1]->Source().Volume(), 0.0f);
    manager->ChangeVolume(3.0f);
    EXPECT_FLOAT_EQ(manager->globalVolume, 1.0f);
    // The volume has to be worked out again from the base volume: 1.0 * 0.5 * 1.0 = 0.5. Scaling
    // the source's current volume would leave it at 0 after the step before.
    EXPECT_FLOAT_EQ(players[1]->Source().Volume(), 0.5f);
}

TEST_F(AudioManagerTest, MuteReachesOneChannelOrAll) {
    auto laser = Sound("Laser");
    auto theme = Sound("Music_1", Channels::Music);
    Start({Entry("SFX", 2, {laser}), Entry("Music", 1, {theme})});
    AudioObject& emitter = LoosePlayer("Emitter");
    auto positional = Sound("Engine");
    positional->spatialBlend = 1.0f;
    // The asset is in no entry, yet it can be played here because it is passed directly. The
    // emitter takes the asset's SFX channel, which is why muting SFX reaches it although it is in
    // no pool.
    manager->PlaySpatialized(positional, emitter);

    manager->Mute(Channels::SFX, true);
    // No pooled player has been used, so this shows that mute also applies to idle players.
    for (AudioObject* player : PoolOf(Channels::SFX)) EXPECT_TRUE(player->Source().Mute());
    EXPECT_TRUE(emitter.Source().Mute());
    EXPECT_FALSE(PoolOf(Channels::Music)[0]->Source().Mute());

    manager->MuteAllChannels(true);
    EXPECT_TRUE(PoolOf(Channels::Music)[0]->Source().Mute());
    manager->MuteAllChannels(false);
    // This list holds the emitter as well as the three pooled players.
    for (const auto& player : manager->AllAudioObjects()) EXPECT_FALSE(player->Source().Mute());
}

TEST_F(AudioManagerTest, PauseResumeAndStopAffectOnlyTheFirstPlayerInPoolOrder) {
    auto data = Sound("Laser");
    Start({Entry("SFX", 3, {data})});
    const std::vector<AudioObject*> players = PoolOf(Channels::SFX);
    manager->Play(data);
    manager->Play(data);

    // After two plays the queue is third, first, second. The third player has never held this
    // sound, so the first match is players[0], and the search ends there although players[1] plays
    // the same asset.
    manager->Pause(data);
    EXPECT_TRUE(players[0]->IsPaused());
    EXPECT_TRUE(players[1]->IsPlaying());

    StepSeconds(0.2);
    const double pausedAt = players[0]->Source().Time();
    // Found by identifier here and by enumeration value in the stop below; both lead to the same
    // asset that was paused directly.
    manager->Resume("Laser");
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_DOUBLE_EQ(players[0]->Source().Time(), pausedAt);  // continues, does not restart

    manager->Stops(VelmoraTools::SFX::Laser);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_TRUE(players[1]->IsPlaying());
}

TEST_F(AudioManagerTest, PauseResumeAndStopPassOverPlayersWhoseSoundHasEnded) {
    auto data = Sound("Blip", Channels::SFX, 0.1);
    Start({Entry("SFX", 2, {data})});
    const std::vector<AudioObject*> players = PoolOf(Channels::SFX);
    manager->Play(data);
    StepSeconds(0.5);
    ASSERT_FALSE(players[0]->IsPlaying());
    // An ended player still holds its data, so matching on the data alone would find it.
    ASSERT_EQ(players[0]->currentAudioData, data);  // kept after the end
    // This uses the second player and leaves the queue as first, second. The ended player is thus
    // ahead of the sounding one, and the calls below have to pass over it.
    manager->Play(data);

    // Stays open to the end of the test. It must be empty after the three calls that succeed, so
    // the list compared later comes wholly from the three that fail.
    LogCapture log;
    manager->Pause(data);
    EXPECT_TRUE(players[1]->IsPaused());
    EXPECT_FALSE(players[0]->IsPaused());
    // A paused player has to count as still holding the sound, or Resume would find nothing to
    // continue.
    manager->Resume(data);
    EXPECT_TRUE(players[1]->IsPlaying());
    manager->Stop(data);
    EXPECT_FALSE(players[1]->IsPlaying());
    EXPECT_TRUE(log.Warnings().empty());

    // Nothing left that plays it: each says so instead of doing nothing quietly.
    manager->Pause(data);
    manager->Resume(data);
    manager->Stop(data);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "(Pause) Blip AudioData was not found or was not currently playing.",
                                  "(Resume) Blip AudioData was not found or was not currently playing.",
                                  "(Stop) Blip AudioData was not found or was not currently playing.",
                              }));
    for (AudioObject* player : players) EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioManagerTest, APausedSoundCanBeStopped) {
    auto data = Sound("Laser");
    Start({Entry("SFX", 1, {data})});
    AudioObject& player = *PoolOf(Channels::SFX)[0];
    manager->Play(data);
    manager->Pause(data);
    // Stop has to accept a paused player as a match, not only a sounding one, and has to clear the
    // paused state too.
    manager->Stop(data);
    EXPECT_FALSE(player.IsPaused());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AudioManagerTest, APlayerThatMayNotOverrideKeepsPlayingTheSameSound) {
    // Both settings go through the same steps, each in a world of its own because a second manager
    // beside the first builds no pools.
    for (const bool canOverride : {false, true}) {
        engine::World fresh{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
        auto data = Sound("Theme", Channels::Music, 5.0);
        auto& made = fresh.CreateObject("Audio").AddComponent<AudioManager>(
            std::vector<VelmoraTools::ChannelData>{Entry("Music", 1, {data}, canOverride)}, 1.0f);
        // The pool has a single player, so the second Play cannot move on to another one.
        AudioObject& player = *made.Pools()[0].audioObjects[0].Get();
        made.Play(data);
        // 30 frames of 1/60 second are 0.5 seconds, well within the 5-second sound, so the player
        // is still busy at the second Play.
        fresh.StepFixed(30);
        made.Play(data);
        EXPECT_TRUE(player.IsPlaying());
        if (canOverride) {
            EXPECT_DOUBLE_EQ(player.Source().Time(), 0.0);
        } else {
            // Without override the sound runs on at about 0.5 seconds; the bound of 0.4 leaves
            // room for how frames are counted.
            EXPECT_GT(player.Source().Time(), 0.4);
        }
    }
}

TEST_F(AudioManagerTest, PlaySpatializedPlaysOnTheCallersPlayerAndRegistersIt) {
    auto positional = Sound("Engine", Channels::Music);
    positional->spatialBlend = 1.0f;
    Start({Entry("SFX", 1, {Sound("Laser")}), Entry("Music", 1, {positional})});
    AudioObject& emitter = LoosePlayer("Emitter");

    LogCapture log;
    manager->PlaySpatialized("Engine", emitter);
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_FLOAT_EQ(emitter.Source().SpatialBlend(), 1.0f);
    EXPECT_TRUE(emitter.IsRegistered());
    // The channel comes from the asset, since the test never sets one on the emitter.
    EXPECT_EQ(emitter.channel, Channels::Music);
    // The Music pool has a player free, but the sound has to go to the given player only.
    EXPECT_FALSE(PoolOf(Channels::Music)[0]->IsPlaying());
    manager->PlaySpatialized(positional, emitter);
    // One SFX player, one Music player and the emitter make 3. The second PlaySpatialized must not
    // add the emitter again.
    EXPECT_EQ(manager->AllAudioObjects().size(), 3u);  // registered once

    // Registration is what lets StopAll reach a player that is in no pool.
    manager->StopAll();
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(AudioManagerTest, PlayingAPositionalSoundFromThePoolWarns) {
    auto positional = Sound("Engine");
    // Half a blend is enough for the warning; the sound need not be fully positional. The warning
    // does not prevent playback either, as the check after Play shows.
    positional->spatialBlend = 0.5f;
    Start({Entry("SFX", 1, {positional})});
    LogCapture log;
    manager->Play(positional);
    EXPECT_TRUE(PoolOf(Channels::SFX)[0]->IsPlaying());
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                  "You are currently playing a spatialized audio (Engine) without using the "
                                  "method \"PlaySpatialized\" which can result in weird and unwanted audio "
                                  "behaviours."});
}

TEST_F(AudioManagerTest, APlacedPlayerRegistersAtItsFirstFrameAndWaitsToBeAsked) {
    auto theme = Sound("Music_1", Channels::Music, 5.0);
    Start({Entry("SFX", 1, {Sound("Laser")})});
    AudioObject& placed = LoosePlayer("Jukebox");
    // The theme is in none of the manager's entries, so registration cannot depend on the manager
    // knowing the asset.
    placed.currentAudioData = theme;
    EXPECT_FALSE(placed.IsRegistered());

    // One frame is enough to register the player and give it its asset's channel, but it must not
    // start the sound.
    world.StepFixed(1);
    EXPECT_TRUE(placed.IsRegistered());
    EXPECT_EQ(placed.channel, Channels::Music);
    EXPECT_FALSE(placed.IsPlaying());

    // Played directly on the player, not through the manager. The calls that follow show that the
    // manager still controls it.
    placed.Play();
    ASSERT_TRUE(placed.IsPlaying());
    manager->ChangeVolume(0.5f);
    EXPECT_FLOAT_EQ(placed.Source().Volume(), 0.5f);
    manager->Mute(Channels::Music, true);
    EXPECT_TRUE(placed.Source().Mute());
    manager->StopAll();
    EXPECT_FALSE(placed.IsPlaying());
}

TEST_F(AudioManagerTest, ACopyOfAPlacedPlayerRegistersOnItsOwnWithItsOwnSource) {
    auto theme = Sound("Music_1", Channels::Music, 5.0);
    Start({Entry("SFX", 1, {Sound("Laser")})});
    AudioObject& placed = LoosePlayer("Jukebox");
    placed.currentAudioData = theme;
    // The template itself must not register: after one frame the total is 2, the pooled player and
    // the placed one.
    engine::SceneObject& prototype = world.CreateTemplate("Speaker");
    prototype.AddComponent<AudioObject>().currentAudioData = theme;
    world.StepFixed(1);
    ASSERT_EQ(manager->AllAudioObjects().size(), 2u);

    // Copied from a player that is already registered. If the copy took over that state as its
    // own, it would never be added to the manager.
    engine::SceneObject* copy = world.Instantiate(placed.Owner());
    engine::SceneObject* spawned = world.Instantiate(prototype);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(spawned, nullptr);
    // The copies register at their own first frame, which takes the total from 2 to 4.
    world.StepFixed(1);
    AudioObject& copied = *copy->GetComponent<AudioObject>();
    EXPECT_TRUE(copied.IsRegistered());
    EXPECT_TRUE(spawned->GetComponent<AudioObject>()->IsRegistered());
    EXPECT_EQ(manager->AllAudioObjects().size(), 4u);
    // The copy has to use the source on its own object; a pointer carried over from the original
    // would make it play and mute through the wrong one.
    EXPECT_EQ(&copied.Source(), copy->GetComponent<engine::AudioSource>());

    copied.Play();
    manager->Mute(Channels::Music, true);
    EXPECT_TRUE(copied.Source().Mute());
    EXPECT_FALSE(placed.IsPlaying());
}

TEST_F(AudioManagerTest, StopAllStopsEveryPooledPlayer) {
    auto laser = Sound("Laser");
    auto theme = Sound("Music_1", Channels::Music);
    Start({Entry("SFX", 2, {laser}), Entry("Music", 1, {theme})});
    manager->Play(laser);
    manager->Play(laser);
    manager->Play(theme);
    // Leaves two players sounding and one paused, so StopAll has to deal with both states across
    // two pools.
    manager->Pause(theme);
    manager->StopAll();
    for (const auto& player : manager->AllAudioObjects()) {
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(player->IsPaused());
    }
}

TEST_F(AudioManagerTest, APlayerWithoutDataSaysSoAndStaysSilent) {
    Start({Entry("SFX", 1, {Sound("Laser")})});
    AudioObject& bare = LoosePlayer("Bare");
    LogCapture log;
    // With no asset there is nothing to look up or play, so the player logs an error that names
    // its object and returns to the caller still silent.
    bare.Play();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "there is no AudioData attached to \"Bare\" AudioObject. Can't play audio."});
    EXPECT_FALSE(bare.IsPlaying());
}

TEST_F(AudioManagerTest, AssetSettingsAreCopiedToTheSource) {
    auto data = Sound("Hum");
    data->loop = true;
    data->playAtCreation = true;
    Start({Entry("SFX", 1, {data})});
    manager->Play(data);
    const engine::AudioSource& source = PoolOf(Channels::SFX)[0]->Source();
    EXPECT_TRUE(source.Loop());
    EXPECT_TRUE(source.PlayOnAwake());
    // The test leaves the blend alone, so this checks the default: an asset is not positional
    // unless it says so.
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.0f);
}

TEST_F(AudioManagerTest, ASecondManagerIsTurnedAwayAndBuildsNothing) {
    Start({Entry("SFX", 2, {Sound("Laser")})});
    // The component is still created and can be referred to, but it has no pools, and Instance
    // goes on returning the first manager.
    auto& second = world.CreateObject("Other").AddComponent<AudioManager>(
        std::vector<VelmoraTools::ChannelData>{Entry("SFX", 3, {Sound("Laser")})}, 1.0f);
    EXPECT_TRUE(second.Pools().empty());
    EXPECT_EQ(AudioManager::Instance(), manager);
}

}  // namespace
}  // namespace audio_test

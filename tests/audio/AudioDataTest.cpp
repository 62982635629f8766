/*
 * Checks how an AudioData asset forms its identifier and which clip NextClip hands out in each
 * shuffle mode. Multi builds an enabled asset with separately created clips, and Draw calls
 * NextClip repeatedly and turns each result into a list position through IndexOf, so the tests can
 * compare plain integers. The first fixture seeds the shared random generator before each of its
 * tests. The last two tests send such assets through a real AudioManager pool instead of calling
 * NextClip themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "audio/AudioData.h"
#include "audio/AudioFixture.h"
#include "engine/Random.h"

namespace audio_test {
namespace {

using VelmoraTools::AudioData;
using Clip = AudioData::Clip;

// The clips are added before OnEnable, so the asset is enabled with its final list and mode. A
// count of 0 gives a multi asset with an empty list.
std::shared_ptr<AudioData> Multi(AudioData::ShuffleModes mode, int clipCount) {
    auto data = std::make_shared<AudioData>("Shots");
    data->multi = true;
    data->shuffleMode = mode;
    for (int index = 0; index < clipCount; ++index) {
        data->audioClips.push_back(engine::AudioClip::Silence("shot " + std::to_string(index), 0.1, 8000));
    }
    data->OnEnable();
    return data;
}

// Compares the clip handles, not their sound, so equally long silences still count as different
// clips. A result of -1 means that the drawn clip is null or does not belong to the list.
int IndexOf(const AudioData& data, const Clip& clip) {
    for (size_t index = 0; index < data.audioClips.size(); ++index) {
        if (data.audioClips[index] == clip) return static_cast<int>(index);
    }
    return -1;
}

// NextClip advances the asset's own sequence, so a second Draw goes on from the first unless
// OnEnable is called in between.
std::vector<int> Draw(AudioData& data, int count) {
    std::vector<int> drawn;
    for (int index = 0; index < count; ++index) drawn.push_back(IndexOf(data, data.NextClip()));
    return drawn;
}

class AudioDataTest : public ::testing::Test {
protected:
    // The generator is shared, so without a fixed seed the draws of one test would depend on the
    // tests that ran before it.
    void SetUp() override { engine::Random::Shared().Seed(12345); }
};

TEST_F(AudioDataTest, IdentifierReplacesEverySpace) {
    EXPECT_EQ(AudioData("Big Boom").ID(), "Big_Boom");
    // Spaces are neither trimmed nor merged: the leading one, both inner ones and the trailing one
    // each become an underscore.
    EXPECT_EQ(AudioData(" two  gaps ").ID(), "_two__gaps_");
    AudioData renamed("Laser");
    // The identifier has to follow the current name; one stored at construction would still read
    // "Laser" here.
    renamed.SetName("Laser Blast");
    EXPECT_EQ(renamed.ID(), "Laser_Blast");
}

TEST_F(AudioDataTest, InOrderCyclesAndStartsAgainWhenEnabled) {
    auto data = Multi(AudioData::ShuffleModes::Order, 3);
    // Seven draws end on clip 0, so a sequence that simply went on would give 1 next. That makes
    // the restart at 0 after OnEnable visible.
    EXPECT_EQ(Draw(*data, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    data->OnEnable();
    EXPECT_EQ(Draw(*data, 2), (std::vector<int>{0, 1}));
}

TEST_F(AudioDataTest, WithoutRepetitionTwoClipsAlternateStrictly) {
    auto data = Multi(AudioData::ShuffleModes::RandomWithoutRepetitions, 2);
    // With two clips, leaving out the last one drawn leaves a single candidate, so the result does
    // not depend on the seed.
    const std::vector<int> drawn = Draw(*data, 40);
    for (size_t index = 1; index < drawn.size(); ++index) {
        ASSERT_NE(drawn[index], drawn[index - 1]) << "draw " << index;
        // Needed beside the inequality, which would also accept a clip alternating with -1.
        ASSERT_GE(drawn[index], 0);
    }
}

TEST_F(AudioDataTest, WithoutRepetitionNeverRepeatsAndKeepsEveryOtherClipEligible) {
    auto data = Multi(AudioData::ShuffleModes::RandomWithoutRepetitions, 4);
    // 400 draws give 399 transitions over 4 * 3 = 12 ordered pairs, about 33 for each pair if the
    // draws are even, so a missing pair points to a clip being shut out.
    const std::vector<int> drawn = Draw(*data, 400);
    std::map<int, int> seen;
    std::map<std::pair<int, int>, int> followers;
    for (size_t index = 0; index < drawn.size(); ++index) {
        ++seen[drawn[index]];
        if (index > 0) {
            ASSERT_NE(drawn[index], drawn[index - 1]);
            ++followers[{drawn[index - 1], drawn[index]}];
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    // Each clip is followed by each of the three others at some point.
    EXPECT_EQ(followers.size(), 12u);
}

TEST_F(AudioDataTest, WithoutRepetitionASingleClipStillPlays) {
    // Leaving out the last clip would leave nothing to choose from, so here the rule against
    // repeats gives way.
    auto data = Multi(AudioData::ShuffleModes::RandomWithoutRepetitions, 1);
    EXPECT_EQ(Draw(*data, 3), (std::vector<int>{0, 0, 0}));
}

TEST_F(AudioDataTest, WithoutRepetitionTakesClipsAddedAfterEnabling) {
    // Built by hand rather than with Multi, because the clips must arrive without a following
    // OnEnable call. NextClip has to notice them by itself.
    AudioData data("Shots");
    data.multi = true;
    data.shuffleMode = AudioData::ShuffleModes::RandomWithoutRepetitions;
    data.audioClips = {engine::AudioClip::Silence("a", 0.1, 8000),
                       engine::AudioClip::Silence("b", 0.1, 8000)};
    const std::vector<int> drawn = Draw(data, 6);
    for (size_t index = 0; index < drawn.size(); ++index) {
        ASSERT_GE(drawn[index], 0);
        if (index > 0) {
            EXPECT_NE(drawn[index], drawn[index - 1]);
        }
    }
}

TEST_F(AudioDataTest, RandomDrawsEveryClipOfTheList) {
    auto data = Multi(AudioData::ShuffleModes::Random, 3);
    std::map<int, int> seen;
    // 300 draws over three clips average 100 each. The bound of 50 tolerates chance but catches a
    // strongly uneven choice.
    for (int drawn : Draw(*data, 300)) ++seen[drawn];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [index, count] : seen) {
        EXPECT_GE(index, 0);
        EXPECT_GT(count, 50) << "clip " << index;
    }
}

TEST_F(AudioDataTest, ASingleClipAssetIgnoresTheListAndAnEmptyListGivesNone) {
    auto single = Multi(AudioData::ShuffleModes::Order, 2);
    // The list stays filled, so NextClip could return something from it; the flag alone must make
    // it choose audioClip.
    single->multi = false;
    single->audioClip = engine::AudioClip::Silence("one", 0.1, 8000);
    EXPECT_EQ(single->NextClip(), single->audioClip);

    for (auto mode : {AudioData::ShuffleModes::Order, AudioData::ShuffleModes::Random,
                      AudioData::ShuffleModes::RandomWithoutRepetitions}) {
        auto empty = Multi(mode, 0);
        EXPECT_EQ(empty->NextClip(), nullptr);
    }
}

class AudioDataPlayTest : public AudioFixture {};

TEST_F(AudioDataPlayTest, ThePoolPlaysTheClipsOfAMultiSoundInItsShuffleOrder) {
    auto data = Multi(AudioData::ShuffleModes::Order, 3);
    // The list entries are replaced after Multi has already enabled the asset, hence the second
    // OnEnable before playing.
    for (auto& clip : data->audioClips) clip = Tone(clip->Name());
    data->OnEnable();
    Start({Entry("SFX", 2, {data})});
    std::vector<int> played;
    for (int index = 0; index < 4; ++index) {
        manager->Play(data);
        // Read again after each Play, because the player just used moves to the back of the queue.
        // Two players share three clips, so the clip order has to come from the asset and not from
        // the rotation of players.
        const auto players = PoolOf(VelmoraTools::Channels::SFX);
        played.push_back(IndexOf(*data, players.back()->Source().Clip()));
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(AudioDataPlayTest, AMultiSoundWithoutClipsSaysSoAndPlaysNothing) {
    auto data = Multi(AudioData::ShuffleModes::Random, 0);
    Start({Entry("SFX", 1, {data})});
    LogCapture log;
    manager->Play(data);
    // Player numbers start at 1, so the only player of this pool is "SFX_1".
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"AudioData \"Shots\" has no clip to play on \"SFX_1\" AudioObject."});
    EXPECT_FALSE(PoolOf(VelmoraTools::Channels::SFX)[0]->IsPlaying());
}

}  // namespace
}  // namespace audio_test

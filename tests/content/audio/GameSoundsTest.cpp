// The synthesised sounds as a listener would judge them, checked by numbers: levels, seams,
// lengths, DC, where the energy sits, and that every run makes the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "LogCapture.h"
#include "content/audio/Biquad.h"
#include "content/audio/GameSounds.h"
#include "content/audio/Signal.h"

namespace {

using freefall::GameSounds;
using namespace freefall::synth;

// What is required of one sound: its channel count and the range its length in seconds must fall
// into.
struct Expected {
    std::string_view name;
    int channels;
    double minSeconds;
    double maxSeconds;
};

// The number of rows is compared with the number of names in the catalogue, so a sound added to
// the game also needs a row here.
const Expected EXPECTED[] = {
    {GameSounds::WIND, 2, 3.0, 10.0},        {GameSounds::GUNSHOT, 1, 0.15, 0.6},
    {GameSounds::BULLET_HIT, 1, 0.08, 0.4},  {GameSounds::ENEMY_DEATH, 1, 0.4, 1.2},
    {GameSounds::PLANE_FLY_BY, 2, 2.0, 5.0}, {GameSounds::OBSTACLE_WARNING, 1, 0.3, 1.0},
    {GameSounds::PARACHUTE, 1, 0.5, 1.5},    {GameSounds::UI_TAP, 1, 0.02, 0.12},
    {GameSounds::VICTORY, 1, 1.0, 3.0},      {GameSounds::DEFEAT, 1, 1.0, 3.0},
    {GameSounds::MENU_MUSIC, 2, 12.0, 40.0}, {GameSounds::GAME_MUSIC, 2, 10.0, 40.0},
};

// Samples are interleaved frame by frame. In a stereo clip the right channel of frame 3 is at 3 *
// 2 + 1 = 7.
std::vector<float> Channel(const engine::AudioClip& clip, int channel) {
    std::vector<float> out;
    const size_t stride = static_cast<size_t>(clip.Channels());
    for (size_t f = 0; f < clip.FrameCount(); ++f) out.push_back(clip.Samples()[f * stride + channel]);
    return out;
}

double Energy(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return sum;
}

// Measures how much energy is left after one filter. A Q of 0.707 gives a flat response without a
// peak at the corner, so the filter itself does not exaggerate a band. The filter is created per
// call and starts without memory of earlier samples.
double FilteredEnergy(std::span<const float> samples, FilterKind kind, float frequency) {
    Biquad filter(kind, frequency, 0.707f);
    double sum = 0.0;
    for (float s : samples) {
        const float y = filter.Process(s);
        sum += static_cast<double>(y) * y;
    }
    return sum;
}

// How far apart neighbouring samples typically get, to judge whether a loop's seam stands out.
float NinetyNinthPercentileStep(std::span<const float> samples) {
    std::vector<float> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    // Only the element at the 99 % position has to be in its sorted place, which is cheaper than a
    // full sort. For 1000 steps that is index 990. The channel needs at least two samples,
    // otherwise there is no step to pick.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    return steps[steps.size() * 99 / 100];
}

TEST(GameSounds, CatalogueNamesEverySoundTheGameNeeds) {
    std::vector<std::string_view> names = GameSounds::Names();
    ASSERT_EQ(names.size(), std::size(EXPECTED));
    for (const Expected& expected : EXPECTED)
        EXPECT_NE(std::find(names.begin(), names.end(), expected.name), names.end()) << expected.name;
    EXPECT_TRUE(GameSounds::Loops(GameSounds::WIND));
    EXPECT_TRUE(GameSounds::Loops(GameSounds::MENU_MUSIC));
    EXPECT_TRUE(GameSounds::Loops(GameSounds::GAME_MUSIC));
    EXPECT_FALSE(GameSounds::Loops(GameSounds::GUNSHOT));
}

TEST(GameSounds, EverySoundIsCleanLevelledAndTheRightLength) {
    for (const Expected& expected : EXPECTED) {
        SCOPED_TRACE(std::string(expected.name));
        const std::shared_ptr<engine::AudioClip> clip = GameSounds::Shared().Get(expected.name);
        // Has to be an assertion that ends the test, because the clip is dereferenced right below.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), expected.name);
        EXPECT_EQ(clip->Channels(), expected.channels);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GE(clip->Length(), expected.minSeconds);
        EXPECT_LE(clip->Length(), expected.maxSeconds);

        const std::vector<float>& samples = clip->Samples();
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
        // Loud enough to be heard, with headroom left for the mixer.
        EXPECT_LE(Peak(samples), 0.92f);
        EXPECT_GE(Peak(samples), 0.25f);
        // Similar strength across sounds: within about 6 dB of each other at their loudest.
        const float loudest = LoudestWindowRms(samples, clip->Channels());
        EXPECT_GE(loudest, 0.11f);
        EXPECT_LE(loudest, 0.35f);

        for (int c = 0; c < clip->Channels(); ++c) {
            const std::vector<float> channel = Channel(*clip, c);
            double mean = 0.0;
            for (float s : channel) mean += s;
            mean /= static_cast<double>(channel.size());
            // A mean away from zero is a constant offset, which wastes headroom and can click when
            // playback starts or stops. Each channel is checked alone, since opposite offsets
            // would cancel in a joint mean.
            EXPECT_LT(std::abs(mean), 0.005) << "channel " << c;
            if (GameSounds::Loops(expected.name)) {
                // When a loop wraps, the last sample is followed by the first, so their difference
                // is one more step of the waveform. It must not exceed the step that 99 % of
                // neighbouring samples stay within.
                const float seam = std::abs(channel.front() - channel.back());
                EXPECT_LE(seam, NinetyNinthPercentileStep(channel)) << "channel " << c;
            } else {
                // One-shots start and end in silence, so they never click.
                EXPECT_LT(std::abs(channel.front()), 1e-3f) << "channel " << c;
                EXPECT_LT(std::abs(channel.back()), 1e-3f) << "channel " << c;
            }
        }
    }
}

TEST(GameSounds, ImpactsPutTheirEnergyUpFront) {
    for (std::string_view name : {GameSounds::GUNSHOT, GameSounds::BULLET_HIT, GameSounds::UI_TAP}) {
        SCOPED_TRACE(std::string(name));
        const std::vector<float>& samples = GameSounds::Shared().Get(name)->Samples();
        const size_t quarter = samples.size() / 4;
        const double front = Energy(std::span(samples).first(quarter));
        // An even sound would have a quarter of its energy in the first quarter of its length;
        // these need more than three quarters there. All three are mono, so a quarter of the
        // samples is a quarter of the time.
        EXPECT_GT(front / Energy(samples), 0.75);
    }
}

TEST(GameSounds, WindIsBroadbandInBothEarsWithoutRepeatingItself) {
    const std::shared_ptr<engine::AudioClip> wind = GameSounds::Shared().Get(GameSounds::WIND);
    const std::vector<float> left = Channel(*wind, 0);
    const std::vector<float> right = Channel(*wind, 1);
    const double total = Energy(left);
    // Each share is taken against the unfiltered energy of the left ear. The filters overlap and
    // fall off gradually, so the shares need not add up to one. The top band needs only 0.3 %.
    EXPECT_GT(FilteredEnergy(left, FilterKind::LowPass, 250.0f) / total, 0.1);
    EXPECT_GT(FilteredEnergy(left, FilterKind::BandPass, 900.0f) / total, 0.1);
    EXPECT_GT(FilteredEnergy(left, FilterKind::HighPass, 3000.0f) / total, 0.003);
    // Decorrelated ears, so the wind feels wide rather than coming from the middle of the head.
    double cross = 0.0;
    for (size_t i = 0; i < left.size(); ++i) cross += static_cast<double>(left[i]) * right[i];
    // Dividing by both energies makes the result independent of loudness: identical ears would
    // give 1, unrelated ones a value near 0. The absolute value also rejects ears that are
    // inverted copies of each other.
    EXPECT_LT(std::abs(cross) / std::sqrt(Energy(left) * Energy(right)), 0.3);
}

TEST(GameSounds, PlanePassesFromLeftToRightLoudestOverhead) {
    const std::shared_ptr<engine::AudioClip> plane = GameSounds::Shared().Get(GameSounds::PLANE_FLY_BY);
    const std::vector<float> left = Channel(*plane, 0);
    const std::vector<float> right = Channel(*plane, 1);
    // Whole division may leave out one or two frames at the end, which keeps the last third inside
    // the channel.
    const size_t third = left.size() / 3;
    const auto part = [&](const std::vector<float>& channel, size_t index) {
        return Energy(std::span(channel).subspan(index * third, third));
    };
    EXPECT_GT(part(left, 0), 3.0 * part(right, 0));
    EXPECT_GT(part(right, 2), 3.0 * part(left, 2));
    // Both ears are added up here, so the middle has to be louder overall and not just more evenly
    // spread between left and right.
    EXPECT_GT(part(left, 1) + part(right, 1), 2.0 * (part(left, 0) + part(right, 0)));
    EXPECT_GT(part(left, 1) + part(right, 1), 2.0 * (part(left, 2) + part(right, 2)));
}

TEST(GameSounds, EveryRunMakesTheSameBytesAndTheCatalogueSharesOneClip) {
    for (std::string_view name : GameSounds::Names()) {
        SCOPED_TRACE(std::string(name));
        const std::shared_ptr<engine::AudioClip> first = GameSounds::Make(name);
        const std::shared_ptr<engine::AudioClip> second = GameSounds::Make(name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The sizes have to match before the bytes are compared, because memcmp reads the length
        // of the first clip from both.
        ASSERT_EQ(first->Samples().size(), second->Samples().size());
        EXPECT_EQ(std::memcmp(first->Samples().data(), second->Samples().data(),
                              first->Samples().size() * sizeof(float)),
                  0);
    }
    // A catalogue of its own, apart from the shared one. Getting the same pointer twice shows that
    // the clip is stored, and comparing it with a new Make shows that storing does not change the
    // sound.
    GameSounds sounds;
    sounds.GenerateAll();
    const std::shared_ptr<engine::AudioClip> once = sounds.Get(GameSounds::GUNSHOT);
    EXPECT_EQ(sounds.Get(GameSounds::GUNSHOT), once);
    EXPECT_EQ(once->Samples(), GameSounds::Make(GameSounds::GUNSHOT)->Samples());
}

TEST(GameSounds, UnknownNameIsReportedAndGivesNoClip) {
    LogCapture log;
    EXPECT_EQ(GameSounds::Shared().Get("Kazoo"), nullptr);
    // Counted before Loops is called with the same name, so the single error belongs to Get alone.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Kazoo'"), std::string::npos);
    EXPECT_FALSE(GameSounds::Loops("Kazoo"));
}

}  // namespace

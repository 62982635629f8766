/*
 * Checks how clips are made from raw samples, generators and Ogg files, and how sample data is
 * cleaned and faded. A factory that cannot make a clip returns null and logs exactly one error, so
 * the failure tests capture the log around each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, LengthComesFromFramesAndRate) {
    // Samples are counted per channel: 8000 * 2 * 3 = 48000 values make 24000 stereo frames, which
    // at 8000 a second last 3 s.
    auto stereo = AudioClip::FromSamples("pair", 2, 8000, std::vector<float>(8000 * 2 * 3, 0.0f));
    ASSERT_TRUE(stereo);
    EXPECT_DOUBLE_EQ(stereo->Length(), 3.0);
    EXPECT_EQ(stereo->FrameCount(), 24000u);
    EXPECT_DOUBLE_EQ(AudioClip::Sine("a", 440.0f, 0.25, 0.5f, 44100)->Length(), 0.25);
}

TEST(AudioClipTest, BadLayoutsAreRejectedWithOneError) {
    struct Case {
        int channels;
        int rate;
        size_t samples;
    };
    // In turn: an unsupported channel count, a rate of zero, and five samples that do not fill
    // whole stereo frames.
    for (const Case& c : {Case{3, 44100, 3}, Case{1, 0, 10}, Case{2, 44100, 5}}) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromSamples("bad", c.channels, c.rate, std::vector<float>(c.samples)), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u) << c.channels << " " << c.rate << " " << c.samples;
    }
}

TEST(AudioClipTest, SamplesAreKeptInRange) {
    auto clip =
        AudioClip::FromSamples("loud", 1, 100, {2.0f, -3.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()});
    ASSERT_TRUE(clip);
    // Values beyond the range are clamped to 1 and -1, and NaN becomes silence, since clamping by
    // comparison alone could let it through.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{1.0f, -1.0f, 0.5f, 0.0f}));
}

// A different seed must change the samples, or a generator that ignores its seed would pass.
TEST(AudioClipTest, NoiseIsTheSameForTheSameSeed) {
    auto a = AudioClip::Noise("n", 0.01, 7);
    auto b = AudioClip::Noise("n", 0.01, 7);
    auto c = AudioClip::Noise("n", 0.01, 8);
    EXPECT_EQ(a->Samples(), b->Samples());
    EXPECT_NE(a->Samples(), c->Samples());
}

TEST(AudioClipTest, FadeSilencesTheEnds) {
    auto clip = AudioClip::FromSamples("flat", 1, 100, std::vector<float>(100, 1.0f));
    // At 100 samples a second the fade covers 10 samples, so sample 50 lies outside it and keeps
    // full level.
    clip->ApplyFade(0.1);
    EXPECT_EQ(clip->Samples().front(), 0.0f);
    EXPECT_EQ(clip->Samples().back(), 0.0f);
    EXPECT_EQ(clip->Samples()[50], 1.0f);
}

TEST(AudioClipTest, OggFileDecodesToItsLengthAndRate) {
    // A quarter second of a 440 Hz tone at 22050 Hz, encoded with oggenc.
    const std::filesystem::path file =
        std::filesystem::path(FREEFALL_SOURCE_DIR) / "tests/data/tone-440hz-quarter-second.ogg";
    auto clip = AudioClip::LoadOgg(file.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // The tolerance leaves room for a decoded length slightly off the quarter second.
    EXPECT_NEAR(clip->Length(), 0.25, 0.01);
    float peak = 0.0f;
    // The absolute value counts the negative half of the wave as well.
    for (float sample : clip->Samples()) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.2f);  // the tone is there, not silence
    EXPECT_LE(peak, 1.0f);
}

TEST(AudioClipTest, BadOrMissingOggGivesOneErrorNamingTheFile) {
    TestDataDir dir;
    const std::string bad = dir.File("broken.ogg");
    std::ofstream(bad) << "this is not an ogg stream at all";
    for (const std::string& path : {bad, dir.File("missing.ogg")}) {
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadOgg(path), nullptr);
        // Fatal on purpose: the next line reads the first error and needs it to exist.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace

// The sequencer's timing and loop folding, and what it does with songs it cannot play.
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "content/audio/MusicLoops.h"
#include "content/audio/StepSequencer.h"

namespace {

using namespace freefall::synth;

// First frame at or after `from` where either channel is not silent.
size_t FirstSound(const std::vector<float>& stereo, size_t from) {
    for (size_t f = from; f < stereo.size() / 2; ++f)
        if (stereo[2 * f] != 0.0f || stereo[2 * f + 1] != 0.0f) return f;
    return stereo.size() / 2;
}

Song OneBarOfHats(float bpm, std::initializer_list<int> steps) {
    Song song;
    song.beatsPerMinute = bpm;
    song.bars = 1;
    SequencerTrack hats{Instrument::HiHat, 1.0f, 0.0f, {}};
    for (int step : steps) hats.notes.push_back(SequencedNote{step, 60, 1, 1.0f});
    song.tracks.push_back(hats);
    return song;
}

TEST(StepSequencer, StepsLandOnTheirSampleForTheTempo) {
    struct Case {
        float bpm;
        int step;
        size_t frame;
    };
    // A sixteenth at 120 bpm is 0.125 s = 5512.5 frames; at 90 bpm 7350 frames.
    const Case cases[] = {{120.0f, 0, 0},    {120.0f, 1, 5513}, {120.0f, 4, 22050}, {120.0f, 15, 82688},
                          {90.0f, 3, 22050}, {90.0f, 8, 58800}, {120.0f, 16, 0},    {120.0f, -1, 82688}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepSequencer::StepFrame(OneBarOfHats(c.bpm, {}), c.step), c.frame)
            << c.bpm << " bpm, step " << c.step;
    }
    EXPECT_EQ(StepSequencer::LoopFrames(OneBarOfHats(120.0f, {})), 88200u);
    EXPECT_EQ(StepSequencer::LoopFrames(OneBarOfHats(90.0f, {})), 117600u);
}

TEST(StepSequencer, RenderedNotesStartExactlyOnTheirSteps) {
    const Song song = OneBarOfHats(120.0f, {2, 7, 11});
    const std::vector<float> loop = StepSequencer::Render(song);
    ASSERT_EQ(loop.size(), 88200u * 2);
    size_t from = 0;
    for (int step : {2, 7, 11}) {
        const size_t expected = StepSequencer::StepFrame(song, step);
        // Each hit begins at exactly 0, so its first audible frame is the one after its step.
        EXPECT_EQ(FirstSound(loop, from), expected + 1) << "step " << step;
        from = expected + 3000;  // past the hit, before the next step
        ASSERT_LT(from, StepSequencer::StepFrame(song, step + 1) + 1);
    }
    // Hats are short: by the next step the sound has stopped again.
    const size_t afterLast = StepSequencer::StepFrame(song, 14);
    EXPECT_EQ(FirstSound(loop, afterLast), loop.size() / 2);
}

TEST(StepSequencer, NotesRingingPastTheEndFoldBackOntoTheStart) {
    Song song = OneBarOfHats(120.0f, {});
    song.tracks[0].instrument = Instrument::Pad;
    song.tracks[0].notes.push_back(SequencedNote{15, 60, 8, 1.0f});
    const std::vector<float> loop = StepSequencer::Render(song);
    ASSERT_EQ(loop.size(), 88200u * 2);
    // The pad is still sounding when the loop comes round, so the start is not silent...
    EXPECT_NE(loop[2 * 100], 0.0f);
    // ...and the seam runs on smoothly from the last frame to the first.
    EXPECT_LT(std::abs(loop[0] - loop[loop.size() - 2]), 0.01f);
}

TEST(StepSequencer, UnplayableSongsAndStrayNotesAreReportedAndSkipped) {
    LogCapture log;
    Song noTempo = OneBarOfHats(0.0f, {0});
    EXPECT_TRUE(StepSequencer::Render(noTempo).empty());
    Song noBars = OneBarOfHats(120.0f, {0});
    noBars.bars = 0;
    EXPECT_TRUE(StepSequencer::Render(noBars).empty());
    EXPECT_EQ(log.Errors().size(), 2u);

    const std::vector<float> stray = StepSequencer::Render(OneBarOfHats(120.0f, {16, -2}));
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(FirstSound(stray, 0), stray.size() / 2);
}

TEST(StepSequencer, MusicLoopsAreEightBarsAtTheirTempo) {
    for (const Song& song : {MusicLoops::MenuSong(), MusicLoops::PlaySong()}) {
        EXPECT_EQ(song.bars, 8);
        for (const SequencerTrack& track : song.tracks)
            for (const SequencedNote& note : track.notes) EXPECT_LT(note.step, song.TotalSteps());
    }
    // Calm for menus, driving for the jump.
    EXPECT_LT(MusicLoops::MenuSong().beatsPerMinute, 100.0f);
    EXPECT_GT(MusicLoops::PlaySong().beatsPerMinute, 120.0f);
}

}  // namespace

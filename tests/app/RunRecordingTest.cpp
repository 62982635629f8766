// The recording of a levels run as a file: what the writer puts down reads back whole,
// and a damaged or hostile file is refused with its line, never half-read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/RunRecordingReader.h"
#include "app/RunRecordingWriter.h"

namespace {

using engine::InputEvent;
using freefall::RunRecordingHeader;
using freefall::RunRecordingReader;
using freefall::RunRecordingWriter;
using Kind = engine::InputEvent::Kind;

const char* const HEADER =
    "freefall-run-recording 1\nseed 3\nlevel 2\nlevels 4\nattempts 1\nskill 0.5\ncap 90\n";
const char* const ENDING =
    "end 30\ntable       1      2  won        9.0      1       0    3/3\nfingerprint 00000000000000ff\n";

class RunRecordingTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is closed by the end of that statement and complete
    // before a reader opens it. Binary mode keeps the carriage returns and NUL bytes of the cases
    // as they are. A second call overwrites the first one's file.
    std::string Write(const std::string& text) {
        const std::string path = data.File("run.txt");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TestDataDir data;
};

TEST_F(RunRecordingTest, WhatTheWriterRecordsReadsBackFrameByFrame) {
    const std::string path = data.File("run.txt");
    RunRecordingHeader header;
    // The largest seed that 32 bits hold, to show that the reader's upper limit is itself allowed.
    header.seed = 4294967295u;
    header.level = 12;
    header.levels = 3;
    header.attempts = 2;
    // 0.3 has no exact binary form, and the check below compares with ==, so the text in the file
    // must carry enough digits to give back the same float. The 1/3 among the touches asks the
    // same of positions.
    header.skill = 0.3f;
    header.attemptCapSeconds = 45.5;
    const std::vector<InputEvent> first = {InputEvent::Touch(Kind::TouchBegin, 0, {270.25f, 480.0f}),
                                           InputEvent::Key(Kind::KeyDown, engine::KeyCode::Escape)};
    const std::vector<InputEvent> later = {InputEvent::Touch(Kind::TouchMove, 0, {1.0f / 3.0f, 2.0f})};
    {
        // The writer lives in a block of its own, so it is finished and destroyed before the file
        // is read.
        RunRecordingWriter writer;
        ASSERT_TRUE(writer.Open(path, header)) << writer.Problem();
        writer.Events(5, first);
        // A jump may share its frame with input events; the reader hands the two out separately.
        writer.Jump(5, 1);
        writer.Events(6, {});
        writer.Events(9, later);
        ASSERT_TRUE(writer.Finish(20, {"      1     12  lost  ...", "      -     12  skipped"},
                                  0x0123456789abcdefull))
            << writer.Problem();
    }
    RunRecordingReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Problem();
    EXPECT_EQ(reader.Header().seed, header.seed);
    EXPECT_EQ(reader.Header().level, 12);
    EXPECT_EQ(reader.Header().levels, 3);
    EXPECT_EQ(reader.Header().attempts, 2);
    EXPECT_EQ(reader.Header().skill, 0.3f);
    EXPECT_EQ(reader.Header().attemptCapSeconds, 45.5);
    EXPECT_EQ(reader.EndFrame(), 20u);
    EXPECT_EQ(reader.Fingerprint(), 0x0123456789abcdefull);
    // The leading spaces belong to the table lines and must survive, or a replay's table could not
    // be compared with them as text.
    EXPECT_EQ(reader.TableLines(),
              (std::vector<std::string>{"      1     12  lost  ...", "      -     12  skipped"}));
    // Jumps, like the header and the ending, are there as soon as Open returns, before a frame has
    // been read.
    ASSERT_EQ(reader.Jumps().size(), 1u);
    EXPECT_EQ(reader.Jumps()[0].frame, 5u);
    EXPECT_EQ(reader.Jumps()[0].level, 1);

    // Frames count from 1, so 21 slots let the frame number be the index, with slot 0 unused.
    std::vector<std::vector<InputEvent>> frames(21);
    // Each frame up to the end is asked for in ascending order; those without events must succeed
    // too.
    for (uint64_t frame = 1; frame <= 20; ++frame)
        ASSERT_TRUE(reader.ReadFrame(frame, frames[frame])) << reader.Problem();
    ASSERT_EQ(frames[5].size(), 2u);
    EXPECT_EQ(frames[5][0].position.x, 270.25f);
    EXPECT_EQ(frames[5][1].key, engine::KeyCode::Escape);
    ASSERT_EQ(frames[9].size(), 1u);
    EXPECT_EQ(frames[9][0].position.x, 1.0f / 3.0f);
    // Frame 6 was written with an empty list, 20 is the end frame, and the others were not written
    // at all. They all read back alike, as frames without input.
    for (uint64_t frame : {1u, 4u, 6u, 8u, 10u, 20u}) EXPECT_TRUE(frames[frame].empty()) << frame;
}

TEST_F(RunRecordingTest, DamagedRecordingsAreRefusedWithTheirLine) {
    // The text of a whole file, and a part of the message that must refuse it.
    struct Case {
        std::string text;
        std::string says;
    };
    // A std::string, since two C strings cannot be joined with +. It also lets a case hold a NUL
    // byte, which is added as a string of one character because a literal would be cut off there.
    const std::string header = HEADER;
    const std::vector<Case> cases = {
        {"", "is empty"},
        {"freefall-run-recording 2\n", "line 1: is in format version 2; this build reads version 1"},
        {"some other file\n", "line 1: does not start with 'freefall-run-recording <version>'"},
        {"freefall-run-recording 1\nlevel 2\n", "line 2: the header's next line is 'seed ...'"},
        {"freefall-run-recording 1\nseed -4\n",
         "line 2: seed: a whole number from 0 to 4294967295 (got '-4')"},
        {"freefall-run-recording 1\nseed 3\nlevel 13\n", "line 3: level: a level from 1 to 12 (got '13')"},
        {"freefall-run-recording 1\nseed 3\nlevel 1\nlevels 0\n", "line 4: levels: 1 or more"},
        {"freefall-run-recording 1\nseed 3\nlevel 1\nlevels 1\nattempts 1\nskill nan\n",
         "line 6: skill: from 0 to 1"},
        {"freefall-run-recording 1\nseed 3\nlevel 1\nlevels 1\nattempts 1\nskill 1\ncap 0\n", "line 7: cap:"},
        {"freefall-run-recording 1\nseed 3\n", "ends before its 'level' line"},
        {header, "ends before its end line: the recording was cut short"},
        {header + "5 touch-begin 0 1 2\nend 9\n", "ends before its fingerprint line"},
        {header + "5 touch-begin 0 1\n" + ENDING, "line 8: touch-begin takes 3 numbers"},
        {header + "5 touch-begin 0 1 nan\n" + ENDING, "line 8: position 'nan' is not a finite number"},
        {header + "5 poke 0\n" + ENDING, "line 8: 'poke' is not an input event"},
        {header + "5 jump 13\n" + ENDING, "line 8: jump: a level from 1 to 12 (got '13')"},
        {header + "99999999999999999999 key-down 3\n" + ENDING,
         "line 8: '99999999999999999999' is not a frame"},
        {header + "6 key-down 3\n5 key-up 3\n" + ENDING, "line 9: frame 5 comes after frame 6"},
        {header + "31 key-down 3\n" + ENDING,
         "line 9: the end, frame 30, comes before the last event's frame 31"},
        {header + "end 30\n5 key-down 3\n", "line 9: an event after the end line"},
        {header + "table 1 2 won\n" + ENDING, "line 8: a table line before the end line"},
        {header + "end 30\nfingerprint 12\n", "line 9: fingerprint: 16 hex digits (got '12')"},
        {header + "end 30\nfingerprint 000000000000000g\n", "fingerprint: 16 hex digits"},
        {header + ENDING + "5 key-down 3\n", "line 11: nothing may follow the fingerprint line"},
        {header + "launch missiles\n" + ENDING, "line 8: 'launch' is not a line of a recording"},
        {header + "5 touch-begin 0 1 " + std::string(300, '2') + "\n" + ENDING,
         "line 8: longer than 255 characters"},
        {header + "5 touch-begin 0 1 2" + std::string(1, '\0') + "7\n" + ENDING,
         "line 8: holds a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string path = Write(c.text);
        // A new reader for each case, so that no message or state is carried over from the one
        // before.
        RunRecordingReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_NE(reader.Problem().find(c.says), std::string::npos) << reader.Problem();
        // rfind with position 0 looks at the start only: the message must begin with the file's
        // path.
        EXPECT_EQ(reader.Problem().rfind(path, 0), 0u) << "names the file: " << reader.Problem();
    }
    // A file that is not there gets a message of its own, apart from the one for an empty file.
    RunRecordingReader missing;
    EXPECT_FALSE(missing.Open(data.File("none.txt")));
    EXPECT_NE(missing.Problem().find("cannot be opened"), std::string::npos) << missing.Problem();

    RunRecordingReader fine;
    // The counterpart to the refusals: a note after '#', a blank line and a carriage return before
    // the line break are all accepted.
    EXPECT_TRUE(fine.Open(Write(header + "# a note\n\n5 key-down 3\r\n" + ENDING))) << fine.Problem();
}

TEST_F(RunRecordingTest, AFileOfEndlessLinesOrEventsHoldsOnlyWhatTheLimitsAllow) {
    // Tables and jumps are kept whole; past their limits the file is refused, not stored.
    std::string text = HEADER;
    // The end line goes first, because a table line ahead of it would be refused for that reason
    // instead.
    text += "end 1\n";
    // With <= the loop writes one line more than the limit, 100001, the smallest number that must
    // be refused.
    for (size_t i = 0; i <= RunRecordingReader::MAX_TABLE_LINES; ++i) text += "table x\n";
    text += "fingerprint 0000000000000000\n";
    RunRecordingReader tables;
    EXPECT_FALSE(tables.Open(Write(text)));
    EXPECT_NE(tables.Problem().find("more than 100000 table lines"), std::string::npos) << tables.Problem();

    // Events are read a frame at a time during the replay, so many of them cost nothing up
    // front; one frame holds only so many.
    text = HEADER;
    for (size_t i = 0; i <= RunRecordingReader::MAX_EVENTS_PER_FRAME; ++i) text += "7 touch-move 0 1 2\n";
    text += ENDING;
    RunRecordingReader crowded;
    // Open already refuses the crowded frame, so a replay does not begin and then stop halfway.
    EXPECT_FALSE(crowded.Open(Write(text)));
    EXPECT_NE(crowded.Problem().find("line 1032: more than 1024 events in frame 7"), std::string::npos)
        << crowded.Problem();

    text = HEADER;
    // 30000 events in all, far more than one frame may hold, but each frame stays at 1000, under
    // its limit of 1024. The last is frame 30, just what ENDING allows.
    for (int frame = 1; frame <= 30; ++frame)
        for (int i = 0; i < 1000; ++i) text += std::to_string(frame) + " touch-move 0 1 2\n";
    text += ENDING;
    RunRecordingReader events;
    ASSERT_TRUE(events.Open(Write(text))) << events.Problem();
    std::vector<InputEvent> frame;
    for (uint64_t at = 1; at <= 30; ++at) {
        // Emptied before each read, so the size checked is that of one frame alone.
        frame.clear();
        ASSERT_TRUE(events.ReadFrame(at, frame)) << events.Problem();
        EXPECT_EQ(frame.size(), 1000u) << at;
    }
}

}  // namespace

#pragma once
// Reads the recording of a headless levels run (--record-input writes it, --replay-input
// plays it back). The file is text, one entry a line:
//
//   freefall-run-recording 1    the format and its version: always the first line
//   seed 3                      the header, these six lines in this order: the seed,
//   level 1                       the first level (1-based), the number of levels,
//   levels 2                      the attempts per level, the bot's skill and the
//   attempts 3                    cap on an attempt in game seconds
//   skill 1
//   cap 600
//   121 touch-begin 0 270 480   an input event applied at the start of frame 121, in
//                               the words of engine/input/InputEventText.h; the events of
//                               one frame keep the order they were applied in
//   3605 jump 2                 the run loaded level 2 itself, right after frame 3605
//   end 9120                    the run's last frame
//   table       1      1  won       54.1     12       0    5/5
//                               the run's table, one printed line each, after "table "
//   fingerprint 0123456789abcdef
//                               the world's fingerprint at the end: always the last line
//
// Frames never go down from one line to the next nor pass the end. Blank lines and lines
// starting with '#' are skipped. A line is at most MAX_LINE characters. Anything else is
// refused with the file's name and the line's number; nothing a file says makes the
// reader hold more than the limits below.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunRecordingHeader.h"
#include "engine/input/InputEvent.h"

namespace freefall {

class RunRecordingReader {
public:
    static constexpr size_t MAX_LINE = 255;
    static constexpr size_t MAX_TABLE_LINES = 100000;
    static constexpr size_t MAX_JUMPS = 100000;
    // A frame holds a few events from each finger and key; far more is a damaged file.
    static constexpr size_t MAX_EVENTS_PER_FRAME = 1024;
    static constexpr std::string_view MAGIC = "freefall-run-recording";

    struct Jump {
        uint64_t frame = 0;
        int32_t level = 0;
    };

    RunRecordingReader() = default;
    ~RunRecordingReader();
    RunRecordingReader(const RunRecordingReader&) = delete;
    RunRecordingReader& operator=(const RunRecordingReader&) = delete;

    // Reads the whole file once to check it and keep all but the events, which are read
    // again frame by frame as the replay goes. False with Problem() set when it is not a
    // whole, well-formed recording.
    bool Open(const std::string& path);
    const std::string& Problem() const { return m_problem; }

    const RunRecordingHeader& Header() const { return m_header; }
    uint64_t EndFrame() const { return m_endFrame; }
    uint64_t Fingerprint() const { return m_fingerprint; }
    const std::vector<std::string>& TableLines() const { return m_table; }
    const std::vector<Jump>& Jumps() const { return m_jumps; }

    // Appends the events of `frame` to `out`; frames are asked for in rising order. False,
    // with Problem() set, when the file no longer reads as it did.
    bool ReadFrame(uint64_t frame, std::vector<engine::InputEvent>& out);

private:
    enum class Line { Skip, Event, Other, End };
    // Reads the next line into m_line; End at the end of the file. False on a line too long.
    bool NextLine(Line& kind);
    bool Fail(std::string_view problem);
    bool ReadHeader();
    bool ReadBody();
    bool ParseEvent(std::string_view text, uint64_t& frame, engine::InputEvent& event, bool& isJump,
                    int32_t& level);

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::string m_problem;
    char m_buffer[MAX_LINE + 2] = {};
    std::string_view m_line;
    size_t m_lineNumber = 0;

    RunRecordingHeader m_header;
    uint64_t m_endFrame = 0;
    uint64_t m_fingerprint = 0;
    std::vector<std::string> m_table;
    std::vector<Jump> m_jumps;

    // Where the events start, for the second reading, and the event read ahead of its frame.
    long m_bodyStart = 0;
    size_t m_bodyLine = 0;
    bool m_ahead = false;
    uint64_t m_aheadFrame = 0;
    engine::InputEvent m_aheadEvent;
    bool m_eventsDone = false;
};

}  // namespace freefall

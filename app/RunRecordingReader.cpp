/*
 * Reads a recording in two passes over one open file. Open checks the header and every line after
 * it, keeps everything but the input events, then seeks back to where the events start. ReadFrame
 * walks the events again, holding at most one that belongs to a later frame. Both passes use
 * NextLine and ParseEvent, so a file changed in between still meets the line and event checks.
 * m_line and the words cut from it are views into m_buffer and go stale at the next NextLine.
 */
#include "app/RunRecordingReader.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "content/scenes/GameScenes.h"
#include "engine/input/InputEventText.h"

namespace freefall {
namespace {

// Frames a recording may name: far past any run, short of overflowing a frame counter.
constexpr uint64_t MAX_FRAME = uint64_t{1} << 48;

// Line ends and spaces go from the back, but just spaces from the front; a tab stays and makes the
// word or number it touches fail to match.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The first word, and the rest after its spaces.
std::string_view Word(std::string_view text, std::string_view& rest) {
    // Without a space, find gives npos and substr takes the whole text as the word. "end 9120"
    // splits into "end" and "9120".
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
    return word;
}

template <class T>
bool Whole(std::string_view text, T low, T high, T& value, int base = 10) {
    T read{};
    // from_chars skips no leading blanks, takes no plus sign and reports overflow as an error. It
    // stops quietly at the first character that does not fit, so "12x" is caught by comparing stop
    // with the end of the text. On refusal, value keeps what it had.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read, base);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || read < low ||
        read > high)
        return false;
    value = read;
    return true;
}

template <class T>
bool Real(std::string_view text, T low, T high, T& value) {
    T read{};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // from_chars also reads "inf" and "nan". A NaN would slip past both range comparisons, which
    // are false for it, hence the isfinite test.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !std::isfinite(read) ||
        read < low || read > high)
        return false;
    value = read;
    return true;
}

}  // namespace

RunRecordingReader::~RunRecordingReader() {
    if (m_file != nullptr) std::fclose(m_file);
}

// Returns false in every case, so a check can set the problem and leave in one statement. Line
// number 0 means the trouble is with the file as a whole, and the message then names no line.
bool RunRecordingReader::Fail(std::string_view problem) {
    m_problem = m_lineNumber > 0 ? fmt::format("{} line {}: {}", m_path, m_lineNumber, problem)
                                 : fmt::format("{}: {}", m_path, problem);
    return false;
}

bool RunRecordingReader::NextLine(Line& kind) {
    // The buffer holds MAX_LINE + 2 = 257 bytes: 255 characters, the newline and the closing NUL.
    // fgets gives null both at the end and on a read error, and ferror tells them apart.
    if (std::fgets(m_buffer, sizeof m_buffer, m_file) == nullptr) {
        kind = Line::End;
        if (std::ferror(m_file)) return Fail(fmt::format("cannot be read: {}", std::strerror(errno)));
        return true;
    }
    ++m_lineNumber;
    const size_t length = std::strlen(m_buffer);
    // A line that stops short of its newline before the end of the file either did not fit
    // or holds a NUL, which would cut it short unseen.
    if ((length == 0 || m_buffer[length - 1] != '\n') && !std::feof(m_file)) {
        // A length of 256 means the buffer filled up without reaching a newline. Anything shorter
        // means strlen met a NUL inside the line.
        if (length == sizeof m_buffer - 1) return Fail(fmt::format("longer than {} characters", MAX_LINE));
        return Fail("holds a NUL character");
    }
    m_line = Trim(std::string_view(m_buffer, length));
    // The first character settles the kind: events and jumps begin with their frame number, the
    // other entries with a word.
    if (m_line.empty() || m_line.front() == '#')
        kind = Line::Skip;
    else if (m_line.front() >= '0' && m_line.front() <= '9')
        kind = Line::Event;
    else
        kind = Line::Other;
    return true;
}

bool RunRecordingReader::Open(const std::string& path) {
    m_path = path;
    m_problem.clear();
    m_lineNumber = 0;
    // The reader can be opened again for another file, so the earlier one is closed first.
    if (m_file != nullptr) std::fclose(m_file);
    // Binary mode keeps ftell and fseek working in plain byte offsets, with no newline
    // translation.
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file == nullptr) return Fail(fmt::format("cannot be opened: {}", std::strerror(errno)));
    if (!ReadHeader() || !ReadBody()) return false;
    // Back to the first event for the replay's reading.
    if (std::fseek(m_file, m_bodyStart, SEEK_SET) != 0)
        return Fail(fmt::format("cannot be read again: {}", std::strerror(errno)));
    // Counting resumes where the header ended, so problems in the second pass name the file's real
    // line. The seek has also cleared the end-of-file mark from the first pass, which NextLine
    // consults.
    m_lineNumber = m_bodyLine;
    m_ahead = false;
    m_eventsDone = false;
    return true;
}

bool RunRecordingReader::ReadHeader() {
    Line kind = Line::Skip;
    // Steps over blank and comment lines, which may therefore stand anywhere in the header, even
    // above the first line. The end of the file is left for the caller to report.
    const auto next = [&]() {
        do {
            if (!NextLine(kind)) return false;
        } while (kind == Line::Skip);
        return true;
    };
    if (!next()) return false;
    std::string_view rest;
    if (kind == Line::End) return Fail("is empty: not a recording of a run");
    if (Word(m_line, rest) != MAGIC) return Fail(fmt::format("does not start with '{} <version>'", MAGIC));
    int32_t version = 0;
    // A malformed number and a well-formed but different version get separate messages.
    if (!Whole(rest, 1, std::numeric_limits<int32_t>::max(), version))
        return Fail(fmt::format("'{}' is not a format version", rest.substr(0, 40)));
    if (version != RunRecordingHeader::VERSION)
        return Fail(fmt::format("is in format version {}; this build reads version {}", version,
                                RunRecordingHeader::VERSION));

    // Each header field in turn: its name, then a check of its value.
    const auto field = [&](std::string_view name, auto&& read, std::string_view expectation) {
        // Reads its own line, so each call moves one entry further through the file. The value is
        // stored by the read callback, straight into m_header.
        if (!next()) return false;
        if (kind == Line::End) return Fail(fmt::format("ends before its '{}' line", name));
        if (Word(m_line, rest) != name) return Fail(fmt::format("the header's next line is '{} ...'", name));
        if (!read(rest)) return Fail(fmt::format("{}: {} (got '{}')", name, expectation, rest.substr(0, 40)));
        return true;
    };
    RunRecordingHeader& h = m_header;
    // The && chain fixes the order of the lines: a field is read only after the one before it
    // passed, and the first failure stops the chain with its own message.
    return field(
               "seed",
               [&](std::string_view v) { return Whole(v, 0u, std::numeric_limits<uint32_t>::max(), h.seed); },
               "a whole number from 0 to 4294967295") &&
           field(
               "level", [&](std::string_view v) { return Whole(v, 1, GameScenes::LEVEL_COUNT, h.level); },
               fmt::format("a level from 1 to {}", GameScenes::LEVEL_COUNT)) &&
           field(
               "levels",
               [&](std::string_view v) { return Whole(v, 1, std::numeric_limits<int32_t>::max(), h.levels); },
               "1 or more") &&
           field(
               "attempts",
               [&](std::string_view v) {
                   return Whole(v, 1, std::numeric_limits<int32_t>::max(), h.attempts);
               },
               "1 or more") &&
           field(
               "skill", [&](std::string_view v) { return Real(v, 0.0f, 1.0f, h.skill); }, "from 0 to 1") &&
           field(
               "cap", [&](std::string_view v) { return Real(v, 1e-3, 1e9, h.attemptCapSeconds); },
               "game seconds above 0") &&
           [&] {
               // Runs last in the chain, when the cap line has just been read, so the position is
               // that of the line after it. ftell gives -1 on failure.
               m_bodyStart = std::ftell(m_file);
               m_bodyLine = m_lineNumber;
               return m_bodyStart >= 0 || Fail("cannot tell where its events start");
           }();
}

bool RunRecordingReader::ParseEvent(std::string_view text, uint64_t& frame, engine::InputEvent& event,
                                    bool& isJump, int32_t& level) {
    std::string_view rest;
    const std::string_view number = Word(text, rest);
    // The frame number comes first for input events and jumps alike.
    if (!Whole(number, uint64_t{0}, MAX_FRAME, frame))
        return Fail(fmt::format("'{}' is not a frame number", number.substr(0, 40)));
    // A bare "jump" counts too, so it gets the message about a missing level and not one about an
    // unknown input event. For "3605 jump 2" the rest is "jump 2", and cutting four characters and
    // trimming leaves "2".
    isJump = rest.substr(0, 5) == "jump " || rest == "jump";
    if (isJump) {
        const std::string_view target = Trim(rest.substr(4));
        if (!Whole(target, 1, GameScenes::LEVEL_COUNT, level))
            return Fail(fmt::format("jump: a level from 1 to {} (got '{}')", GameScenes::LEVEL_COUNT,
                                    target.substr(0, 40)));
        return true;
    }
    std::string problem;
    if (!engine::ParseInputEventText(rest, event, problem)) return Fail(problem);
    return true;
}

bool RunRecordingReader::ReadBody() {
    // The parts follow one another and never go back: the end line leads from Events to Table, the
    // fingerprint line from Table to Done. Each entry is checked against the part it may appear
    // in.
    enum class Part { Events, Table, Done } part = Part::Events;
    uint64_t lastFrame = 0;
    size_t frameEvents = 0;
    Line kind = Line::Skip;
    std::string_view rest;
    // Emptied here because an earlier Open may have filled them.
    m_table.clear();
    m_jumps.clear();
    for (;;) {
        if (!NextLine(kind)) return false;
        if (kind == Line::Skip) continue;
        if (kind == Line::End) break;
        if (part == Part::Done) return Fail("nothing may follow the fingerprint line");
        if (kind == Line::Event) {
            if (part != Part::Events) return Fail("an event after the end line");
            uint64_t frame = 0;
            engine::InputEvent event;
            bool isJump = false;
            int32_t level = 0;
            if (!ParseEvent(m_line, frame, event, isJump, level)) return false;
            if (frame < lastFrame)
                return Fail(fmt::format("frame {} comes after frame {}", frame, lastFrame));
            // Counts the lines in a row that share a frame: frames 5, 5, 6 give 1, 2, 1. A jump
            // raises the count but is not refused by it; MAX_JUMPS limits jumps.
            frameEvents = frame == lastFrame ? frameEvents + 1 : 1;
            if (!isJump && frameEvents > MAX_EVENTS_PER_FRAME)
                return Fail(fmt::format("more than {} events in frame {}", MAX_EVENTS_PER_FRAME, frame));
            lastFrame = frame;
            if (isJump) {
                if (m_jumps.size() >= MAX_JUMPS)
                    return Fail(fmt::format("more than {} level jumps", MAX_JUMPS));
                m_jumps.push_back(Jump{frame, level});
            }
            continue;
        }
        const std::string_view word = Word(m_line, rest);
        if (word == "end") {
            if (part != Part::Events) return Fail("a second end line");
            if (!Whole(rest, uint64_t{0}, MAX_FRAME, m_endFrame))
                return Fail(fmt::format("end: '{}' is not a frame number", rest.substr(0, 40)));
            // The end may share its frame with the last event, but not come before it.
            if (m_endFrame < lastFrame)
                return Fail(fmt::format("the end, frame {}, comes before the last event's frame {}",
                                        m_endFrame, lastFrame));
            part = Part::Table;
        } else if (word == "table") {
            if (part != Part::Table) return Fail("a table line before the end line");
            // Tested before the append, so the list never grows past the limit. The text is then
            // cut from m_line after the six characters of "table ", because rest has lost the
            // leading spaces that align the columns.
            if (m_table.size() >= MAX_TABLE_LINES)
                return Fail(fmt::format("more than {} table lines", MAX_TABLE_LINES));
            // The line as printed, its leading spaces included.
            m_table.emplace_back(m_line.size() > 6 ? m_line.substr(6) : std::string_view());
        } else if (word == "fingerprint") {
            if (part != Part::Table) return Fail("the fingerprint before the end line");
            // The length is checked apart from the value, since a shorter number would also parse.
            // Base 16 in from_chars takes no "0x" prefix.
            if (rest.size() != 16 ||
                !Whole(rest, uint64_t{0}, std::numeric_limits<uint64_t>::max(), m_fingerprint, 16))
                return Fail(fmt::format("fingerprint: 16 hex digits (got '{}')", rest.substr(0, 40)));
            part = Part::Done;
        } else {
            return Fail(fmt::format("'{}' is not a line of a recording", word.substr(0, 40)));
        }
    }
    // The part reached when the file ran out tells which closing line is absent.
    if (part == Part::Events) return Fail("ends before its end line: the recording was cut short");
    if (part == Part::Table) return Fail("ends before its fingerprint line: the recording was cut short");
    // A failure to seek back in Open then names the file without a misleading line.
    m_lineNumber = 0;
    return true;
}

bool RunRecordingReader::ReadFrame(uint64_t frame, std::vector<engine::InputEvent>& out) {
    if (m_file == nullptr) return Fail("is not open");
    for (;;) {
        // Each turn first settles the event held in hand, then reads another. With events at
        // frames 121, 121 and 130, asking for 121 appends two and keeps the third; asking for 122
        // returns at once; asking for 130 appends it.
        if (m_ahead) {
            if (m_aheadFrame > frame) return true;
            m_ahead = false;
            // An event from a frame before the one asked for is dropped, so skipping a frame
            // number loses its events.
            if (m_aheadFrame == frame) out.push_back(m_aheadEvent);
            continue;
        }
        if (m_eventsDone) return true;
        Line kind = Line::Skip;
        if (!NextLine(kind)) return false;
        // The first line that opens with a word ends the events; the table and fingerprint were
        // taken in by the first pass.
        if (kind == Line::End || kind == Line::Other) {
            m_eventsDone = true;  // the end line: no more events
            continue;
        }
        if (kind != Line::Event) continue;
        bool isJump = false;
        int32_t level = 0;
        if (!ParseEvent(m_line, m_aheadFrame, m_aheadEvent, isJump, level)) return false;
        // Jumps are already in m_jumps, so one is stepped over here. m_aheadFrame has changed by
        // then but counts for nothing while m_ahead is false.
        m_ahead = !isJump;
    }
}

}  // namespace freefall

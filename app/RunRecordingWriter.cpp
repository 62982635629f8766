/*
 * Writes a recording line by line in the form RunRecordingReader accepts. Open puts down the
 * header, Events and Jump add lines in the order they are called, and Finish adds the closing
 * entries. Write errors are not checked on the way: stdio remembers them on the stream, and Finish
 * reports them.
 */
#include "app/RunRecordingWriter.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "app/RunRecordingReader.h"
#include "engine/input/InputEventText.h"

namespace freefall {

// A file still open here gets no closing lines, and the reader refuses it as cut short.
RunRecordingWriter::~RunRecordingWriter() {
    if (m_file != nullptr) std::fclose(m_file);
}

bool RunRecordingWriter::Open(const std::string& path, const RunRecordingHeader& header) {
    m_path = path;
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) {
        m_problem = fmt::format("cannot write the recording '{}': {}", path, std::strerror(errno));
        return false;
    }
    m_line.reserve(RunRecordingReader::MAX_LINE + 1);
    // The order must match the chain in ReadHeader. fmt prints the shortest digits that read back
    // to the same number, so skill and cap survive exactly.
    fmt::print(m_file, "{} {}\nseed {}\nlevel {}\nlevels {}\nattempts {}\nskill {}\ncap {}\n",
               RunRecordingReader::MAGIC, RunRecordingHeader::VERSION, header.seed, header.level,
               header.levels, header.attempts, header.skill, header.attemptCapSeconds);
    return true;
}

void RunRecordingWriter::Put() {
    m_line += '\n';
    std::fwrite(m_line.data(), 1, m_line.size(), m_file);
}

void RunRecordingWriter::Events(uint64_t frame, const std::vector<engine::InputEvent>& events) {
    if (m_file == nullptr) return;
    for (const engine::InputEvent& event : events) {
        m_line.clear();
        fmt::format_to(std::back_inserter(m_line), "{} ", frame);
        engine::AppendInputEventText(m_line, event);
        Put();
    }
}

void RunRecordingWriter::Jump(uint64_t frame, int32_t level) {
    if (m_file == nullptr) return;
    m_line.clear();
    fmt::format_to(std::back_inserter(m_line), "{} jump {}", frame, level);
    Put();
}

bool RunRecordingWriter::Finish(uint64_t endFrame, const std::vector<std::string>& tableLines,
                                uint64_t fingerprint) {
    if (m_file == nullptr) return false;
    fmt::print(m_file, "end {}\n", endFrame);
    for (const std::string& line : tableLines) fmt::print(m_file, "table {}\n", line);
    // Padded to the sixteen digits the reader insists on: 255 becomes 00000000000000ff.
    fmt::print(m_file, "fingerprint {:016x}\n", fingerprint);
    const bool failed = std::ferror(m_file) != 0;
    // Saved now because fclose may overwrite errno. Closing flushes what is still buffered, so it
    // can fail by itself and is checked too.
    const int error = errno;
    const bool closed = std::fclose(m_file) == 0;
    // Keeps the destructor from closing the file a second time.
    m_file = nullptr;
    if (failed || !closed) {
        m_problem = fmt::format("the recording '{}' was not written whole: {}", m_path,
                                std::strerror(failed ? error : errno));
        return false;
    }
    return true;
}

}  // namespace freefall

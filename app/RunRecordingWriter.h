#pragma once
// Writes the recording of a headless levels run as it goes, in the format
// app/RunRecordingReader.h describes: the header first, then each frame's input events
// and the run's own level jumps, and at the end the table and the fingerprint.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RunRecordingHeader.h"
#include "engine/input/InputEvent.h"

namespace freefall {

class RunRecordingWriter {
public:
    RunRecordingWriter() = default;
    ~RunRecordingWriter();
    RunRecordingWriter(const RunRecordingWriter&) = delete;
    RunRecordingWriter& operator=(const RunRecordingWriter&) = delete;

    // False, with Problem() set, when the file cannot be created.
    bool Open(const std::string& path, const RunRecordingHeader& header);
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Problem() const { return m_problem; }

    // The events applied at the start of `frame`, in order.
    void Events(uint64_t frame, const std::vector<engine::InputEvent>& events);
    void Jump(uint64_t frame, int32_t level);
    // Closes the file with its end; false, with Problem() set, when anything failed to be written.
    bool Finish(uint64_t endFrame, const std::vector<std::string>& tableLines, uint64_t fingerprint);

private:
    void Put();

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::string m_problem;
    std::string m_line;  // reused for every line
};

}  // namespace freefall

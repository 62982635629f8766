// Recordings of headless levels runs (--replay-input): whatever the file holds, the
// reader refuses it with a line or reads it whole, and a file it accepted reads the
// same again as the replay goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "app/RunRecordingReader.h"

namespace {

// One scratch file per process, removed at exit: the reader reads from a path.
class ScratchFile {
public:
    ScratchFile() {
        std::error_code ignored;
        const std::filesystem::path base = std::filesystem::exists("/dev/shm", ignored)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        m_path = (base / ("freefall-fuzz-recording-" + std::to_string(::getpid()))).string();
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const ScratchFile scratch;
    {
        std::ofstream out(scratch.Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    freefall::RunRecordingReader reader;
    if (!reader.Open(scratch.Path())) {
        fuzz::Require(!reader.Problem().empty(), "a refused recording must say why");
        return 0;
    }
    // One call reads every event up to the end, keeping the last frame's.
    std::vector<engine::InputEvent> last;
    fuzz::Require(reader.ReadFrame(reader.EndFrame(), last), "an accepted recording must read again");
    fuzz::Require(last.size() <= freefall::RunRecordingReader::MAX_EVENTS_PER_FRAME,
                  "a frame holds no more events than the limit");
    return 0;
}

#include "engine/render/PngWriter.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

// stb hands the encoded file to this callback; the first failing write is kept and
// later chunks are skipped, so a short file is never mistaken for a written one.
struct FileSink {
    int fd = -1;
    int error = 0;

    void Append(const uint8_t* data, size_t size) {
        while (error == 0 && size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written < 0) {
                if (errno != EINTR) error = errno;
                continue;
            }
            if (written == 0) {
                error = EIO;
                break;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    static void Callback(void* context, void* data, int size) {
        static_cast<FileSink*>(context)->Append(static_cast<const uint8_t*>(data),
                                                size > 0 ? static_cast<size_t>(size) : 0);
    }
};

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    } else {
        Log::Error(message);
    }
    return false;
}

}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return Fail(error, fmt::format("PNG '{0}' not written: {1}x{2} does not match {3} bytes of pixels",
                                       path, width, height, rgba.size()));
    }
    FileSink sink;
    sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        return Fail(error, fmt::format("PNG '{0}' could not be opened: {1}", path, std::strerror(errno)));
    }
    // stb's search for the best filter per row costs more than the rest of the
    // encoding; one fixed filter keeps screenshots quick at a slightly larger file.
    stbi_write_force_png_filter = 0;
    const int encoded =
        stbi_write_png_to_func(&FileSink::Callback, &sink, width, height, 4, rgba.data(), width * 4);
    // Devices and pipes cannot be synced; for them a completed write is all there is.
    if (sink.error == 0 && ::fsync(sink.fd) != 0 && errno != EINVAL && errno != EROFS) sink.error = errno;
    struct stat info {};
    const bool regular = ::fstat(sink.fd, &info) == 0 && S_ISREG(info.st_mode);
    if (::close(sink.fd) != 0 && sink.error == 0 && errno != EINTR) sink.error = errno;
    // A cut-off picture is no picture: do not leave it behind to be mistaken for one.
    if ((encoded == 0 || sink.error != 0) && regular) ::unlink(path.c_str());
    if (encoded == 0) return Fail(error, fmt::format("PNG '{0}' could not be encoded", path));
    if (sink.error != 0) {
        return Fail(error,
                    fmt::format("PNG '{0}' could not be written: {1}", path, std::strerror(sink.error)));
    }
    return true;
}

}  // namespace engine

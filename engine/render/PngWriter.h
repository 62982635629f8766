#pragma once
// Saves RGBA pixels (top row first) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // Writes the whole file and syncs it to disk. Returns false when the size does
    // not match the pixels or any part of the write fails (a full disk, a file-size
    // limit, a missing folder); the reason, naming the file, goes to `error`, or to
    // the log when no `error` is given.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string* error = nullptr);
};

}  // namespace engine

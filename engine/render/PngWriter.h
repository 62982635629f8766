#pragma once
// Saves RGBA pixels (top row first) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // Logs and returns false when the size does not match the pixels or the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace engine

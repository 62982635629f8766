#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include "engine/Log.h"

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("PNG '{0}' not written: {1}x{2} does not match {3} bytes of pixels", path, width, height,
                   rgba.size());
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("PNG '{0}' could not be written", path);
        return false;
    }
    return true;
}

}  // namespace engine

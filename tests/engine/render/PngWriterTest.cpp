/*
 * Writes small generated images and checks both outcomes: a good file is decoded with stb_image
 * and compared byte for byte, while a failed write must return false and explain itself. The
 * explanation goes to the caller's string when one is passed and to the error log otherwise.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/render/PngWriter.h"
#include "tests/LogCapture.h"
#include "tests/TestDataDir.h"

using engine::PngWriter;

namespace {

// Red alternates, green grows with the column and blue with the row, so swapped axes or channels
// show up in a comparison. The casts wrap modulo 256 on wider images: column 30 gives 270, stored
// as 14.
std::vector<uint8_t> Checkerboard(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = ((x + y) % 2) ? 255 : 0;
            rgba.insert(rgba.end(), {v, static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 7), 200});
        }
    }
    return rgba;
}

TEST(PngWriterTest, WrittenFileDecodesToTheSamePixels) {
    TestDataDir dir;
    const std::string path = dir.File("shot.png");
    const std::vector<uint8_t> pixels = Checkerboard(13, 7);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, 13, 7, pixels, &error)) << error;
    EXPECT_TRUE(error.empty());
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, which matches the
    // source layout.
    stbi_uc* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + pixels.size()), pixels);
    stbi_image_free(decoded);
}

// Every way the write can fail must come back as a failure with a reason, never as
// success with a cut-off file.
TEST(PngWriterTest, FailedWritesAreReportedWithTheirReason) {
    TestDataDir dir;
    struct Case {
        const char* name;
        std::string path;
        int width;
        const char* reason;
    };
    // On Linux /dev/full can be opened but refuses the data. Width 63 calls for 63 * 64 * 4 =
    // 16128 bytes while 16384 are passed.
    const Case cases[] = {
        {"full device", "/dev/full", 64, "No space left on device"},
        {"missing folder", dir.File("no/such/folder/shot.png"), 64, "No such file or directory"},
        {"size does not match the pixels", dir.File("odd.png"), 63, "does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(PngWriter::Write(c.path, c.width, 64, Checkerboard(64, 64), &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A size mismatch must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("odd.png")));
}

TEST(PngWriterTest, WithoutAnErrorStringTheFailureIsLogged) {
    // Must exist before the write to capture its message.
    LogCapture log;
    EXPECT_FALSE(PngWriter::Write("/dev/full", 8, 8, Checkerboard(8, 8)));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/dev/full"), std::string::npos);
}

}  // namespace

// The pictures' PNG writer: what it writes reads back as exactly the same pixels, through
// raylib (which skips the checksums) and through ImageMagick's libpng (which checks them, as
// the desktop's icon loaders do).
#include "tools/assets/png_file.h"

#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "test_folder.h"

namespace vandrel::assets {
namespace {

// Pixels that differ in every channel, alpha included, so a slipped byte shows.
Image patternImage(int width, int height) {
    Image image = GenImageColor(width, height, BLACK);
    auto* bytes = static_cast<unsigned char*>(image.data);
    uint32_t state = 12345;
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = (unsigned char)(state >> 16);
    }
    return image;
}

// The raw RGBA bytes ImageMagick reads from the file, or an empty string if it refuses it.
std::string pixelsByImageMagick(const std::filesystem::path& png, const std::filesystem::path& raw) {
    std::filesystem::remove(raw);
    const std::string command = "convert -regard-warnings '" + png.string() + "' -depth 8 'rgba:" + raw.string() +
                                "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return test::readText(raw);
}

TEST(UnfilteredPng, ReadsBackAsTheSamePixels) {
    SetTraceLogLevel(LOG_WARNING);
    const std::filesystem::path folder = test::freshTestFolder("png-file");
    // One pixel, a row narrower than the compressor's window, rows longer than it, a tall one.
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {257, 5}, {9000, 2}, {2, 700}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Image image = patternImage(width, height);
        const std::string path = (folder / "picture.png").string();
        ASSERT_TRUE(writeUnfilteredPng(image, path));
        Image read = LoadImage(path.c_str());
        ASSERT_NE(read.data, nullptr);
        EXPECT_EQ(read.width, width);
        EXPECT_EQ(read.height, height);
        ASSERT_EQ(read.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        const size_t size = size_t(width) * size_t(height) * 4;
        EXPECT_EQ(std::memcmp(read.data, image.data, size), 0);
        EXPECT_TRUE(pixelsByImageMagick(path, folder / "picture.rgba") ==
                    std::string(static_cast<const char*>(image.data), size));
        UnloadImage(read);
        UnloadImage(image);
    }
    std::filesystem::remove_all(folder);
}

TEST(UnfilteredPng, RefusesOtherFormatsAndUnwritablePaths) {
    const std::filesystem::path folder = test::freshTestFolder("png-file");
    Image grey = GenImageColor(4, 4, GRAY);
    ImageFormat(&grey, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    EXPECT_FALSE(writeUnfilteredPng(grey, (folder / "grey.png").string()));
    UnloadImage(grey);
    Image image = patternImage(4, 4);
    EXPECT_FALSE(writeUnfilteredPng(image, (folder / "no-such-folder" / "picture.png").string()));
    UnloadImage(image);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandrel::assets

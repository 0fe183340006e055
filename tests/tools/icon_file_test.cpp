// The Windows program icon: a .ico whose directory matches its images, each a PNG of its size,
// and which icoutils' reader (as Windows' resource compiler takes it) lists size by size.
#include "tools/assets/icon_file.h"

#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_folder.h"
#include "tools/assets/png_file.h"

namespace vandrel::assets {
namespace {

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: bytes 00 01
// with count 2 give 1, then 1 * 256 + 0 = 256. Count may be at most 4, or the high bytes are
// shifted out. A read past the end throws from at() and fails the test.
uint32_t little(const std::vector<unsigned char>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + size_t(i));
    return value;
}

// The caller owns the returned image and must unload it. The format is set explicitly because
// iconFile turns down greyscale pixels.
Image squarePattern(int side) {
    Image image = GenImageGradientRadial(side, side, 0.2f, Color{100, 174, 255, 255}, Color{8, 16, 29, 255});
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    return image;
}

TEST(IconFile, DirectoryNamesEachImageAtItsSize) {
    SetTraceLogLevel(LOG_WARNING);
    Image square = squarePattern(300);
    const std::vector<int> sizes = {256, 48, 16};
    const std::vector<unsigned char> icon = iconFile(square, sizes);
    UnloadImage(square);
    // The header and three entries take 6 + 16 * 3 = 54 bytes. Stopping here on a shorter result
    // keeps the unchecked icon[entry] reads below in bounds.
    ASSERT_GE(icon.size(), 6u + 16u * sizes.size());
    EXPECT_EQ(little(icon, 0, 2), 0u);
    EXPECT_EQ(little(icon, 2, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(little(icon, 4, 2), sizes.size());
    // The first image must start right after the directory, at byte 54; each pass then moves this
    // to the end of the image just checked.
    size_t next = 6 + 16 * sizes.size();
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const size_t entry = 6 + 16 * i;
        // Width and height have one byte each, so 256 does not fit and is stored as 0.
        EXPECT_EQ(icon[entry], sizes[i] == 256 ? 0 : sizes[i]);
        EXPECT_EQ(icon[entry + 1], sizes[i] == 256 ? 0 : sizes[i]);
        EXPECT_EQ(little(icon, entry + 4, 2), 1u);
        EXPECT_EQ(little(icon, entry + 6, 2), 32u);
        const uint32_t length = little(icon, entry + 8, 4), offset = little(icon, entry + 12, 4);
        ASSERT_EQ(offset, next);  // images follow one another without gaps
        // Widened before adding, so a huge length cannot wrap round 32 bits and pass; the decoder
        // below reads this whole range.
        ASSERT_LE(size_t(offset) + length, icon.size());
        next = size_t(offset) + length;
        Image image = LoadImageFromMemory(".png", icon.data() + offset, int(length));
        ASSERT_NE(image.data, nullptr);
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        UnloadImage(image);
    }
    // No bytes may trail the last image.
    EXPECT_EQ(next, icon.size());
}

TEST(IconFile, IcoutilsListsEverySizeOfTheGalaxyIcon) {
    SetTraceLogLevel(LOG_WARNING);
    const std::filesystem::path folder = test::freshTestFolder("icon-file");
    Image galaxy = GenImageColor(768, 768, Color{8, 16, 29, 255});
    Image square = galaxySquare(galaxy);
    EXPECT_EQ(square.width, square.height);
    EXPECT_GE(square.width, 256);  // never scaled up for the largest size
    const std::string path = (folder / "vandrel.ico").string();
    ASSERT_TRUE(writeBytes(iconFile(square, kIconSizes), path));
    UnloadImage(square);
    UnloadImage(galaxy);
    // The pipe is closed on every way out. Without icotool the shell still starts, so the text
    // stays empty and the searches below fail.
    std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(("icotool -l '" + path + "'").c_str(), "r"), pclose);
    ASSERT_NE(listing, nullptr);
    std::string text;
    char line[256];
    while (fgets(line, sizeof line, listing.get()) != nullptr) text += line;
    for (int size : kIconSizes)
        EXPECT_NE(text.find("--width=" + std::to_string(size) + " --height=" + std::to_string(size) + " --bit-depth=32"),
                  std::string::npos)
            << size << " in:\n"
            << text;
    std::filesystem::remove_all(folder);
}

// Each picture breaks one rule only: not square, not RGBA, or no sizes asked for. Refusal is an
// empty result.
TEST(IconFile, RefusesPicturesItCannotTurnIntoAnIcon) {
    Image wide = GenImageColor(20, 10, BLACK);
    EXPECT_TRUE(iconFile(wide, {16}).empty());
    UnloadImage(wide);
    Image grey = GenImageColor(16, 16, GRAY);
    ImageFormat(&grey, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    EXPECT_TRUE(iconFile(grey, {16}).empty());
    UnloadImage(grey);
    Image square = squarePattern(16);
    EXPECT_TRUE(iconFile(square, {}).empty());
    UnloadImage(square);
}

}  // namespace
}  // namespace vandrel::assets

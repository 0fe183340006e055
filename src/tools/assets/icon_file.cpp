#include "tools/assets/icon_file.h"

#include <algorithm>
#include <cstdint>

#include "tools/assets/png_file.h"

namespace vandrel::assets {

namespace {

using Bytes = std::vector<unsigned char>;

void putLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(value >> (8 * i)));
}

}  // namespace

Bytes iconFile(const Image& square, const std::vector<int>& sizes) {
    if (square.data == nullptr || square.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 ||
        square.width != square.height || sizes.empty())
        return {};
    std::vector<Bytes> images;
    for (int size : sizes) {
        Image scaled = ImageCopy(square);
        ImageResize(&scaled, size, size);
        images.push_back(unfilteredPng(scaled));
        UnloadImage(scaled);
        if (images.back().empty()) return {};
    }
    // The header (reserved, type 1 = icon, count), one 16-byte entry per image, then the images.
    Bytes file;
    putLittle(file, 0, 2);
    putLittle(file, 1, 2);
    putLittle(file, uint32_t(sizes.size()), 2);
    uint32_t offset = uint32_t(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const uint32_t side = sizes[i] >= 256 ? 0 : uint32_t(sizes[i]);  // 0 stands for 256
        putLittle(file, side, 1);
        putLittle(file, side, 1);
        putLittle(file, 0, 1);   // no palette
        putLittle(file, 0, 1);   // reserved
        putLittle(file, 1, 2);   // colour planes
        putLittle(file, 32, 2);  // bits per pixel
        putLittle(file, uint32_t(images[i].size()), 4);
        putLittle(file, offset, 4);
        offset += uint32_t(images[i].size());
    }
    for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

Image galaxySquare(const Image& galaxyPicture) {
    // The galaxy sits left of centre, at (0.36, 0.48) of the picture; the square reaches from
    // the left edge to as far right of the core, so its arms fill the icon.
    const int side = std::min(galaxyPicture.width, galaxyPicture.height) * 72 / 100;
    const int x = std::max(0, galaxyPicture.width * 36 / 100 - side / 2);
    const int y = std::max(0, galaxyPicture.height * 48 / 100 - side / 2);
    Image square = ImageCopy(galaxyPicture);
    ImageCrop(&square, Rectangle{float(x), float(y), float(side), float(side)});
    return square;
}

}  // namespace vandrel::assets

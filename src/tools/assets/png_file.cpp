/*
 * Builds a PNG in memory and, as a separate step, writes it to disk. unfilteredPng checks the
 * pixel format first, because imageData reads four bytes a pixel without checking; the compressed
 * rows then go into a single data chunk between header and end chunk. An empty byte vector means
 * failure.
 */
#include "tools/assets/png_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace vandrel::assets {

namespace {

using Bytes = std::vector<unsigned char>;

// Works a byte at a time through a table built once, on the first call; each entry is the
// remainder after shifting that byte's eight bits out, lowest bit first.
uint32_t crc32(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reducing after every byte keeps both sums below 65521, so b fits the upper 16 bits. The single
// byte 97 gives a = 98 and b = 98, hence 0x00620062.
uint32_t adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// PNG and zlib store numbers highest byte first: 7 becomes 00 00 00 07.
void putWord(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(value >> shift));
}

void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putWord(out, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so its start is noted after the length
    // is written.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putWord(out, crc32(out.data() + start, out.size() - start));
}

// The image data: each row behind its filter byte 0 (none), as a zlib stream around raylib's
// DEFLATE.
bool imageData(const Image& image, Bytes& stream) {
    const size_t rowBytes = size_t(image.width) * 4;
    Bytes rows;
    rows.reserve((rowBytes + 1) * size_t(image.height));
    const auto* pixels = static_cast<const unsigned char*>(image.data);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels + size_t(y) * rowBytes, pixels + size_t(y + 1) * rowBytes);
    }
    int deflatedSize = 0;
    unsigned char* deflated = CompressData(rows.data(), int(rows.size()), &deflatedSize);
    if (deflated == nullptr) return false;
    stream = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    stream.insert(stream.end(), deflated, deflated + deflatedSize);
    MemFree(deflated);
    // The checksum is of the rows before compression, filter bytes included, since a decoder
    // compares it with what it has unpacked.
    putWord(stream, adler32(rows));
    return true;
}

}  // namespace

Bytes unfilteredPng(const Image& image) {
    if (image.data == nullptr || image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 || image.width <= 0 ||
        image.height <= 0)
        return {};
    Bytes stream;
    if (!imageData(image, stream)) return {};
    Bytes header;
    putWord(header, uint32_t(image.width));
    putWord(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", stream);
    putChunk(file, "IEND", {});
    return file;
}

bool writeBytes(const Bytes& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing brings out errors still hidden in the buffer, such as a full disk. A failed open
    // also ends up here as false, because the stream stays in its failed state.
    return bool(out.flush());
}

bool writeUnfilteredPng(const Image& image, const std::string& path) {
    const Bytes file = unfilteredPng(image);
    // Encoding comes first because opening the file truncates it; a rejected image leaves an
    // existing file as it was.
    return !file.empty() && writeBytes(file, path);
}

}  // namespace vandrel::assets

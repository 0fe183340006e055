// The map-code tool's work: one line of input in, the listing code of its map out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

// No map code is longer than this; a longer line is rejected without reading it all.
inline constexpr size_t kMaxCodeLine = 3000;

// The first line of the input, without its line feed (a carriage return stays), or nothing
// when the input ends before any character or the line is longer than kMaxCodeLine.
// nextByte() returns the next byte as 0..255, or a negative value at the end of input.
template <class NextByte>
std::optional<std::string> readCodeLine(NextByte nextByte) {
    std::string line;
    for (;;) {
        const int c = nextByte();
        if (c < 0) break;
        if (c == '\n') return line;
        if (line.size() == kMaxCodeLine) return std::nullopt;
        line += char(c);
    }
    if (line.empty()) return std::nullopt;
    return line;
}

// The listing code of the map the line denotes, when the line is a valid map code in its
// canonical written form; nothing otherwise.
std::optional<std::string> listingForCodeLine(std::string_view line);

// The whole tool on an input held in memory: what it prints, or nothing when it fails.
std::optional<std::string> runMapcodeTool(std::string_view input);

}  // namespace vandrel

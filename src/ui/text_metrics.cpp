#include "ui/text_metrics.h"

#include <raylib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace vandrel {

namespace {

// Glyph widths of the default font, base size 10, for the characters 32 to 126; anything
// else is drawn as '?'.
constexpr uint8_t kAsciiWidths[95] = {
    3, 1, 4, 6, 5, 7, 6, 2, 3, 3, 5, 5, 2, 4, 1, 7,  // space to /
    5, 2, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1, 3, 4, 3, 6,  // 0 to ?
    7, 6, 6, 6, 6, 6, 6, 6, 6, 3, 5, 6, 5, 7, 6, 6,  // @ to O
    6, 6, 6, 6, 7, 6, 7, 7, 6, 6, 6, 2, 7, 2, 3, 5,  // P to _
    2, 5, 5, 5, 5, 5, 4, 5, 5, 1, 2, 5, 2, 5, 5, 5,  // ` to o
    5, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5, 3, 1, 3, 4,     // p to ~
};
constexpr float kBaseSize = 10;

uint8_t glyphWidth(unsigned char c) {
    if (c >= 32 && c <= 126) return kAsciiWidths[c - 32];
    return kAsciiWidths['?' - 32];
}

}  // namespace

float textWidth(std::string_view text, float size, float spacing) {
    if (text.empty()) return 0;
    // Beyond ASCII the glyphs (and how many bytes make one) are the font's own: with a
    // window, ask the font.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (!ascii && GetFontDefault().texture.id != 0)
        return MeasureTextEx(GetFontDefault(), std::string(text).c_str(), size, spacing).x;
    int32_t units = 0;
    for (char c : text) units += glyphWidth((unsigned char)c);
    return float(units) * (size / kBaseSize) + float(int32_t(text.size()) - 1) * spacing;
}

}  // namespace vandrel

// Widths of text in raylib's default font, without a window: the font is a fixed bitmap of
// 10-unit glyphs, so its advances are known ahead. Gives the same widths as MeasureTextEx
// with the default font, so layouts can be computed away from the GPU. Text beyond ASCII is
// measured by the font itself while a window is open.
#pragma once

#include <string_view>

namespace vandrel {

float textWidth(std::string_view text, float size, float spacing = 1);

}  // namespace vandrel

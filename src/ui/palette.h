// The colours every screen is drawn with.
#pragma once

#include <raylib.h>

namespace vandrel::palette {

inline constexpr Color background{8, 16, 29, 255};    // canvas clear, dimming, primary button text
inline constexpr Color panel{16, 30, 47, 255};        // panels, idle buttons
inline constexpr Color line{47, 72, 91, 255};         // borders, hover fill, slider track
inline constexpr Color accent{95, 224, 210, 255};     // primary buttons, selections, "you"
inline constexpr Color text{231, 244, 248, 255};      // normal text, primary button border
inline constexpr Color dimText{162, 184, 199, 255};   // captions, disabled button text
inline constexpr Color warning{255, 155, 115, 255};   // failure messages
inline constexpr Color starlight{157, 175, 205, 255}; // stars, neutral planets
inline constexpr Color bandTop{13, 27, 45, 255};      // top of the starfield gradient

}  // namespace vandrel::palette

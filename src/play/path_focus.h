// The "Path Focus" box: beside the focused marker (or at the pressed point of a path) it lists
// the focused group's ships per arrival time, paged when the lines do not fit the galaxy.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "play/galaxy_view.h"
#include "play/play_view.h"

namespace vandrel {

struct PathFocusBox {
    bool shown = false;
    Rectangle box{};        // canvas units
    Vector2 anchor{};       // the marker or pressed point it is joined to
    std::vector<std::string> lines;  // of the page shown
    int32_t page = 0;       // shown page, 0-based
    int32_t pages = 1;
    bool paged() const { return pages > 1; }
};

inline constexpr float kPathFocusTextSize = 18;
inline constexpr float kPathFocusLineHeight = 22;

PathFocusBox pathFocusBox(Match& match, const PlayView& playView, const GalaxyView& view);

}  // namespace vandrel

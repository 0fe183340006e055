// What the play screen shows of its match beside the galaxy camera and the pointer: the
// selection and the fleet controls' share and modes, the path in focus, the arrivals panel and
// where the floating fleet panel stands. A new match starts with a fresh one.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "play/match.h"

namespace vandrel {

// What lay under a press in the galaxy: a planet, a fleet's marker or a fleet path.
enum class GalaxyHitKind : int32_t { None = 0, Planet = 1, Fleet = 2, Path = 3 };

struct GalaxyHit {
    GalaxyHitKind kind = GalaxyHitKind::None;
    int32_t planet = -1;   // the planet hit, or the target planet of the fleet or path
    bool ownSide = false;  // the fleet or path is seat 1's
    bool hasWindow = false;  // marker hits: the ticks in which the fleet lands
    int64_t windowFirst = 0;
    int64_t windowLast = 0;
    Vector2 layoutPoint = {};  // where the press was, in layout units (the Path Focus box sits there)
    Fleet fleet;               // marker hits: the fleet as it was pressed (the box follows it)
};

struct PlayView {
    std::vector<int32_t> selection;  // in selection order; the last one is the anchor
    bool selectMore = false;
    bool autoMode = false;
    std::optional<int32_t> infoPlanet;
    double fleetPercent = 50;  // the fleet share the controls send
    GalaxyHit pathFocus;
    bool pathFocusOn = false;
    int32_t pathFocusIndex = 0;
    bool arrivalsOpen = false;
    int32_t arrivalsPage = 0;
    Rectangle panelRect = {};
    bool panelMoved = false;
};

// Drops from the selection every planet seat 1 no longer owns and closes what depended on
// it. Returns whether the floating fleet panel must be placed again.
bool settleSelection(Match& match, PlayView& playView, bool floating);

}  // namespace vandrel

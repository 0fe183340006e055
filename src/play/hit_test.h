// What lies under a point of the galaxy: planets, fleet markers and drawn paths, measured in
// canvas units on screen.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "play/galaxy_view.h"
#include "play/play_view.h"

namespace vandrel {

// Taps find planets within this many units (times drawScale) of their centre.
inline constexpr float kPlanetTapReach = 36;

// Where a planet's centre is on screen.
Vector2 planetOnScreen(const GalaxyView& view, const Planet& planet);

// The first planet, in index order, whose centre lies within reach × drawScale of the point.
std::optional<int32_t> planetNear(const Match& match, const GalaxyView& view, Vector2 point, float reach);

// The hit record of a press: a planet's disc takes the press outright; otherwise the nearest
// marker of a fleet that will land with ships, then the nearest drawn path (fleets and
// automatic orders; lost routes never). At equal distance a later candidate wins unless only
// the earlier one is highlighted.
GalaxyHit galaxyHitAt(Match& match, const PlayView& playView, const GalaxyView& view, Vector2 press,
                      bool hidePathBehindShips);

// The ticks in which a fleet arriving at `arrivalTick` lands, as the arrivals are grouped: its
// turn in turn-based matches, its second (counted from display time t) in real time.
void arrivalWindow(const GameState& state, int64_t arrivalTick, double t, int64_t& first, int64_t& last);

float distanceToPolyline(Vector2 point, const std::vector<Vector2>& line);

}  // namespace vandrel

// Where fleets, their paths and the automatic-order paths lie in the galaxy, shared by the
// drawing and by the hit tests of presses. Pure geometry: nothing here draws.
//
// Positions are in the galaxy's drawing space: layout units spread by max(1, zoom). The view's
// transform (a translation and the uniform scale drawScale) maps that space onto the canvas,
// so planet discs and markers keep their size when zooming in and shrink when zooming out.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <vector>

#include "play/galaxy_view.h"
#include "play/play_view.h"
#include "sim/game_state.h"

namespace vandrel {

// Drawn planet radius, before drawScale.
inline float planetRadius(const Planet& planet) { return 2 * float(planet.production) + 16; }

// Drawing space <-> canvas.
float galaxySpread(const GalaxyView& view);
Vector2 galaxyTranslation(const GalaxyView& view);
Vector2 drawPosition(const GalaxyView& view, double mapX, double mapY);
inline Vector2 drawPosition(const GalaxyView& view, const Planet& planet) {
    return drawPosition(view, double(planet.x), double(planet.y));
}
Vector2 drawToScreen(const GalaxyView& view, Vector2 drawPoint);
Vector2 screenToDraw(const GalaxyView& view, Vector2 screenPoint);

// The time drawing shows, in ticks: fleets glide between ticks.
inline double displayTime(const Match& match) { return match.state.timeInTicks() + match.displayLag; }

// A fleet's marker at display time t.
struct FleetPlacement {
    double progress = 0;   // of its flight time, 0 to 1
    double fraction = 0;   // where the marker sits along its track (see fleetTrack), 0 to 1
    Vector2 position = {};
    Vector2 heading = {1, 0};  // unit vector
    bool lost = false;     // the route ends in a core
};

// The line a fleet or an automatic order moves on: without fields, straight from the source's
// rim to the target's rim; with fields, the route's polyline from the source's centre to the
// target's centre (or the core's edge). `lengths` are cumulative along the points.
struct FleetTrack {
    std::vector<Vector2> points;
    std::vector<float> lengths;
    bool straight = true;
    bool lost = false;
    float length() const { return lengths.empty() ? 0 : lengths.back(); }
};

FleetTrack fleetTrack(GameState& state, const GalaxyView& view, uint64_t source, uint64_t target);
FleetPlacement placeFleet(const GameState& state, const FleetTrack& track, const Fleet& fleet,
                          double t);
// The point of the track at a fraction of its length, and the direction there.
Vector2 trackPoint(const FleetTrack& track, double fraction, Vector2* heading = nullptr);
// The part of the track from a fraction to its end.
std::vector<Vector2> trackFrom(const FleetTrack& track, double fraction);

// Where a fleet's drawn path starts: at the source, or at the fleet when paths behind ships
// are hidden, except that seat 1's paths along automatic orders always start at the source.
bool pathStartsAtSource(const Match& match, const Fleet& fleet, bool hidePathBehindShips);

// The path drawn for a fleet at its placement.
std::vector<Vector2> fleetPath(const Match& match, const FleetTrack& track, const Fleet& fleet,
                               const FleetPlacement& placement, bool hidePathBehindShips);

// Seat 1's automatic orders whose source and target have no pending fleet: each is drawn
// as its whole track in the colour of seat 1.
struct AutoOrderPath {
    int32_t source = 0;
    int32_t target = 0;
    FleetTrack track;
};
std::vector<AutoOrderPath> autoOrderPaths(Match& match, const GalaxyView& view);

// Focus: with a selection, an info planet or "Path Focus" on, only what touches them is
// highlighted and the rest is dimmed; otherwise everything is highlighted.
bool focusMode(const PlayView& playView);
// The focused group of "Path Focus": fleets flying to the hit's target on its side (seat 1,
// or any other seat) that land with at least one ship; for a marker hit only those landing
// inside its arrival window.
bool inPathFocusGroup(Match& match, const PlayView& playView, size_t fleetIndex);
bool isHighlighted(Match& match, const PlayView& playView, size_t fleetIndex);
// An automatic order of seat 1 from source to target.
bool isHighlighted(const PlayView& playView, int32_t source, int32_t target);

// Time left until a fleet lands: turns in turn-based matches (0 once landed), seconds in
// real time, at display time t.
int64_t fleetTimeLeft(const GameState& state, const Fleet& fleet, double t);

}  // namespace vandrel

/*
 * Converts between map, drawing and screen coordinates, builds the line a fleet flies along,
 * places its marker and decides which lines stand out. fleetTrack makes a polyline with running
 * lengths, placeFleet turns a time into a fraction of that line, and trackPoint and trackFrom look
 * the fraction up by length. Tracks hold drawing-space points, which depend on the view's floating
 * flag and its zoom above 1, so a track has to be rebuilt when either changes.
 */
#include "play/fleet_geometry.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets.h"

namespace vandrel {

namespace {

// Markers keep clear of the planet discs: this far beyond the rim on straight flights, and
// on routes the fraction is held at these distances from either end (at most a fifth).
constexpr float kStraightRimGap = 15;
constexpr float kRouteSourceGap = 13;
constexpr float kRouteTargetGap = 9;
constexpr double kMaxRouteHold = 0.2;

Vector2 add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 mul(Vector2 a, float k) { return {a.x * k, a.y * k}; }
float len(Vector2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Two points in the same place have no direction; the fallback avoids dividing by zero.
Vector2 unitOr(Vector2 v, Vector2 fallback) {
    float l = len(v);
    return l > 0 ? mul(v, 1 / l) : fallback;
}

// Keeps lengths parallel to points, each entry being the distance from the start along the line.
// The entries never decrease, which the binary search in trackPoint needs; a repeated point just
// adds 0.
void appendPoint(FleetTrack& track, Vector2 point) {
    float step = track.points.empty() ? 0 : len(sub(point, track.points.back()));
    track.points.push_back(point);
    track.lengths.push_back(track.lengths.empty() ? 0 : track.lengths.back() + step);
}

bool hasPendingFleet(const GameState& state, int32_t source, int32_t target) {
    if (state.resolveTicksLeft > 0) return false;
    for (auto it = state.fleets.rbegin(); it != state.fleets.rend(); ++it) {
        if (it->launchTick != state.tick) break;  // pending orders stand together at the end
        if (it->seat == 1 && it->source == uint64_t(source) && it->target == uint64_t(target)) return true;
    }
    return false;
}

bool isSelectedOrInfo(const PlayView& playView, uint64_t planet) {
    if (playView.infoPlanet && uint64_t(*playView.infoPlanet) == planet) return true;
    return std::any_of(playView.selection.begin(), playView.selection.end(),
                       [&](int32_t s) { return uint64_t(s) == planet; });
}

bool hasAutoOrder(const Match& match, uint64_t source, uint64_t target) {
    auto it = match.orderBook.orders.find(int32_t(source));
    if (it == match.orderBook.orders.end()) return false;
    const std::vector<int32_t>& targets = it->second.targets;
    return std::find(targets.begin(), targets.end(), int32_t(target)) != targets.end();
}

}  // namespace

float galaxySpread(const GalaxyView& view) { return std::max(1.0f, view.zoom); }

// The offset that brings the view's centre, scaled by the zoom, to the middle of the canvas width
// and of the galaxy region.
Vector2 galaxyTranslation(const GalaxyView& view) {
    return {kCanvasWidth / 2 - view.zoom * view.centerX,
            kGalaxyTop + view.regionHeight() / 2 - view.zoom * view.centerY};
}

Vector2 drawPosition(const GalaxyView& view, double mapX, double mapY) {
    return mul(layoutPosition(float(mapX), float(mapY), view.floating), galaxySpread(view));
}

Vector2 drawToScreen(const GalaxyView& view, Vector2 drawPoint) {
    return add(galaxyTranslation(view), mul(drawPoint, view.drawScale()));
}

Vector2 screenToDraw(const GalaxyView& view, Vector2 screenPoint) {
    return mul(sub(screenPoint, galaxyTranslation(view)), 1 / view.drawScale());
}

FleetTrack fleetTrack(GameState& state, const GalaxyView& view, uint64_t source, uint64_t target) {
    FleetTrack track;
    const Planet& from = state.planets.at(source);
    const Planet& to = state.planets.at(target);
    if (state.fields.empty() || source == target) {
        Vector2 a = drawPosition(view, from), b = drawPosition(view, to);
        // When source and target are the same planet the distance is 0: the direction falls back
        // to +x and the scale below becomes 0, so both ends land on the planet's centre.
        Vector2 direction = unitOr(sub(b, a), {1, 0});
        float distance = len(sub(b, a));
        float startGap = planetRadius(from) + kStraightRimGap;
        float endGap = planetRadius(to) + kStraightRimGap;
        // Planets closer than their two rims: both ends meet where the gaps divide the distance.
        float scale = startGap + endGap > distance ? distance / (startGap + endGap) : 1;
        // With gaps of 40 and 60 between planets 50 apart, the scale is 0.5 and both points lie 20
        // from the source.
        appendPoint(track, add(a, mul(direction, startGap * scale)));
        appendPoint(track, sub(b, mul(direction, endGap * scale)));
        return track;
    }
    const Route& route = state.route(source, target);
    track.straight = false;
    track.lost = route.lost;
    track.points.reserve(route.points.size());
    track.lengths.reserve(route.points.size());
    for (const Vec2d& p : route.points) appendPoint(track, drawPosition(view, p.x, p.y));
    return track;
}

Vector2 trackPoint(const FleetTrack& track, double fraction, Vector2* heading) {
    if (track.points.empty()) return {};
    Vector2 direction = {1, 0};
    Vector2 point = track.points.back();
    if (track.points.size() >= 2) {
        double d = std::clamp(fraction, 0.0, 1.0) * track.length();
        // Finds the first point strictly farther along than d, so segments of zero length are
        // skipped. With lengths 0, 10 and 30, a fraction of 0.5 gives d = 15 and the last segment,
        // a quarter of the way in. At fraction 1 there is no such point: the last one is returned
        // with the last segment's direction.
        auto after = std::upper_bound(track.lengths.begin(), track.lengths.end(), float(d));
        size_t i = after == track.lengths.end() ? track.points.size() - 1
                                                : std::max<size_t>(1, size_t(after - track.lengths.begin()));
        Vector2 a = track.points[i - 1], b = track.points[i];
        direction = unitOr(sub(b, a), direction);
        if (after != track.lengths.end()) {
            float span = track.lengths[i] - track.lengths[i - 1];
            float k = span > 0 ? float(d - track.lengths[i - 1]) / span : 0;
            point = add(a, mul(sub(b, a), k));
        }
    }
    if (heading) *heading = direction;
    return point;
}

std::vector<Vector2> trackFrom(const FleetTrack& track, double fraction) {
    if (fraction <= 0) return track.points;
    std::vector<Vector2> points;
    if (track.points.empty()) return points;
    points.push_back(trackPoint(track, fraction));
    double d = std::min(1.0, fraction) * track.length();
    for (size_t i = 0; i < track.points.size(); ++i)
        if (track.lengths[i] > d) points.push_back(track.points[i]);
    // At the very end no point lies farther on, so the last one is repeated to give callers a line
    // of two points.
    if (points.size() == 1) points.push_back(track.points.back());
    return points;
}

FleetPlacement placeFleet(const GameState& state, const FleetTrack& track, const Fleet& fleet, double t) {
    FleetPlacement placement;
    double span = double(fleet.arrivalTick - fleet.launchTick);
    placement.progress = span > 0 ? std::clamp((t - double(fleet.launchTick)) / span, 0.0, 1.0) : 1.0;
    placement.lost = track.lost;
    placement.fraction = placement.progress;
    if (!track.straight) {
        double length = track.length();
        double low = 0, high = 1;
        if (length > 0) {
            // On a route 200 long, a source radius of 20 gives (20 + 13) / 200 = 0.165; on one 100
            // long, 0.33 is cut to 0.2. The cap keeps low at 0.2 or less and high at 0.8 or more,
            // as std::clamp needs low not above high. A lost route keeps high at 1, so its marker
            // runs to the route's end. Only the fraction is held; progress still tells the true
            // time.
            low = std::min(kMaxRouteHold, (planetRadius(state.planets.at(fleet.source)) + kRouteSourceGap) / length);
            if (!track.lost)
                high = 1 - std::min(kMaxRouteHold, (planetRadius(state.planets.at(fleet.target)) + kRouteTargetGap) / length);
        }
        placement.fraction = std::clamp(placement.progress, low, high);
    }
    placement.position = trackPoint(track, placement.fraction, &placement.heading);
    return placement;
}

// With paths hidden behind ships, only a seat 1 fleet whose source has an automatic order to the
// same target keeps its whole line.
bool pathStartsAtSource(const Match& match, const Fleet& fleet, bool hidePathBehindShips) {
    if (!hidePathBehindShips) return true;
    return fleet.seat == 1 && hasAutoOrder(match, fleet.source, fleet.target);
}

std::vector<Vector2> fleetPath(const Match& match, const FleetTrack& track, const Fleet& fleet,
                               const FleetPlacement& placement, bool hidePathBehindShips) {
    if (pathStartsAtSource(match, fleet, hidePathBehindShips)) return track.points;
    return trackFrom(track, placement.fraction);
}

std::vector<AutoOrderPath> autoOrderPaths(Match& match, const GalaxyView& view) {
    std::vector<AutoOrderPath> paths;
    size_t planetCount = match.state.planets.size();
    for (const auto& [source, order] : match.orderBook.orders) {
        if (source < 0 || size_t(source) >= planetCount) continue;
        for (int32_t target : order.targets) {
            if (target < 0 || size_t(target) >= planetCount || target == source) continue;
            // A fleet already launched this turn between the two planets has a track of its own,
            // so the automatic order adds no second line over it.
            if (hasPendingFleet(match.state, source, target)) continue;
            paths.push_back({source, target, fleetTrack(match.state, view, uint64_t(source), uint64_t(target))});
        }
    }
    return paths;
}

bool focusMode(const PlayView& playView) {
    return playView.pathFocusOn || playView.infoPlanet.has_value() || !playView.selection.empty();
}

// The group is the fleets bound for the focused planet, on the focused side and, if there is a
// window, arriving within it, both ends included. A negative planet means no group. The arrival
// prediction is asked last, and a fleet predicted to arrive with no ships is left out.
bool inPathFocusGroup(Match& match, const PlayView& playView, size_t fleetIndex) {
    const GalaxyHit& hit = playView.pathFocus;
    const Fleet& fleet = match.state.fleets.at(fleetIndex);
    if (hit.planet < 0 || fleet.target != uint64_t(hit.planet)) return false;
    if ((fleet.seat == 1) != hit.ownSide) return false;
    if (hit.hasWindow && (fleet.arrivalTick < hit.windowFirst || fleet.arrivalTick > hit.windowLast))
        return false;
    return match.state.predictedArrivalShips(fleetIndex) >= 1;
}

bool isHighlighted(Match& match, const PlayView& playView, size_t fleetIndex) {
    if (!focusMode(playView)) return true;
    // Path focus takes precedence: while it is on, the selection and the info planet do not count.
    if (playView.pathFocusOn) return inPathFocusGroup(match, playView, fleetIndex);
    const Fleet& fleet = match.state.fleets.at(fleetIndex);
    return isSelectedOrInfo(playView, fleet.source) || isSelectedOrInfo(playView, fleet.target);
}

bool isHighlighted(const PlayView& playView, int32_t source, int32_t target) {
    if (!focusMode(playView)) return true;
    if (playView.pathFocusOn) {
        const GalaxyHit& hit = playView.pathFocus;
        // An automatic order has no arrival tick to compare, so a focus with a window never
        // matches it.
        return hit.ownSide && !hit.hasWindow && hit.planet == target;
    }
    return isSelectedOrInfo(playView, uint64_t(source)) || isSelectedOrInfo(playView, uint64_t(target));
}

int64_t fleetTimeLeft(const GameState& state, const Fleet& fleet, double t) {
    if (state.mode == MatchMode::TurnBased) {
        if (fleet.arrivalTick <= state.tick) return 0;
        // Counts turns, with an arrival on a turn's last tick belonging to that turn. If a turn
        // had 100 ticks, then at tick 200 an arrival at 300 gives 2 - 2 + 1 = 1 and one at 301
        // gives 3 - 2 + 1 = 2.
        return (fleet.arrivalTick - 1) / kTurnTicks - state.tick / kTurnTicks + 1;
    }
    double ticksLeft = std::max(0.0, double(fleet.arrivalTick) - t);
    // Outside turn-based matches the result is in steps of ten ticks, rounded up: 21 ticks left
    // give 3, and a passed arrival gives 0.
    return int64_t(std::ceil(ticksLeft / 10.0));
}

}  // namespace vandrel

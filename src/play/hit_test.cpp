/*
 * Finds what a press on the galaxy lands on by measuring distances on screen. galaxyHitAt tries
 * planet discs, then fleet markers, then paths, and the first of these tiers with a hit decides
 * the result. Fleet tracks and placements are worked out once, at a single display time, and serve
 * both the marker and the path tier. Within those two tiers a Nearest keeps the best candidate,
 * and arrivalWindow adds the range of ticks for a marker hit.
 */
#include "play/hit_test.h"

#include <algorithm>
#include <cmath>

#include "play/fleet_geometry.h"

namespace vandrel {

namespace {

// The larger of 16 and 17 * scale applies: at scale 1 the reach is 17, while at 0.5 the product is
// 8.5 and 16 holds, so markers stay easy to hit when zoomed out.
constexpr float kMarkerReach = 16;
constexpr float kMarkerReachPerScale = 17;
constexpr float kPathReach = 8;

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

float distanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // A segment of no length has no direction to project on, so k is 0 and the distance is to
    // point a. Otherwise k is clamped to the ends: from (0,0) to (10,0), the point (14,3) gives k
    // 1.4, held at 1, and distance 5.
    float k = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    k = std::clamp(k, 0.0f, 1.0f);
    return distance(p, {a.x + k * dx, a.y + k * dy});
}

// The nearest candidate so far, with the highlight preference for ties.
struct Nearest {
    float reach;
    bool found = false;
    float distance = 0;
    bool highlighted = false;

    // True means the candidate is now the best one, and the caller must record its details at
    // once, since only distance and highlight are kept here. A candidate exactly at the reach
    // still counts.
    bool offer(float d, bool isHighlighted) {
        if (d > reach) return false;
        const bool better = !found || d < distance || (d == distance && (isHighlighted || !highlighted));
        if (!better) return false;
        found = true;
        distance = d;
        highlighted = isHighlighted;
        return true;
    }
};

std::vector<Vector2> onScreen(const GalaxyView& view, const std::vector<Vector2>& drawPoints) {
    std::vector<Vector2> points;
    points.reserve(drawPoints.size());
    for (Vector2 p : drawPoints) points.push_back(drawToScreen(view, p));
    return points;
}

}  // namespace

Vector2 planetOnScreen(const GalaxyView& view, const Planet& planet) {
    return drawToScreen(view, drawPosition(view, planet));
}

std::optional<int32_t> planetNear(const Match& match, const GalaxyView& view, Vector2 point, float reach) {
    const std::vector<Planet>& planets = match.state.planets;
    for (size_t i = 0; i < planets.size(); ++i)
        if (distance(point, planetOnScreen(view, planets[i])) <= reach * view.drawScale()) return int32_t(i);
    return std::nullopt;
}

float distanceToPolyline(Vector2 point, const std::vector<Vector2>& line) {
    // Infinity fails the test against any finite reach, so an empty path is never hit.
    if (line.empty()) return INFINITY;
    if (line.size() == 1) return distance(point, line[0]);
    float best = INFINITY;
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, distanceToSegment(point, line[i - 1], line[i]));
    return best;
}

void arrivalWindow(const GameState& state, int64_t arrivalTick, double t, int64_t& first, int64_t& last) {
    if (state.mode == MatchMode::TurnBased) {
        // Subtracting 1 puts a landing on a turn's last tick in that turn: arrival at kTurnTicks
        // gives turn 0 and the window 1 to kTurnTicks.
        const int64_t turn = (arrivalTick - 1) / kTurnTicks;
        first = turn * kTurnTicks + 1;
        last = turn * kTurnTicks + kTurnTicks;
        return;
    }
    // Seconds left s = ceil((arrival - t) / 10): the ticks in (t + 10(s - 1), t + 10s].
    const int64_t seconds = int64_t(std::ceil(std::max(0.0, double(arrivalTick) - t) / 10.0));
    // With t 12.5 and arrival 40, 2.75 rounds up to 3 seconds, so last is floor(42.5) = 42 and
    // first is floor(32.5) + 1 = 33.
    last = int64_t(std::floor(t + 10.0 * double(seconds)));
    // Zero seconds means the arrival is due or past, so the window has no lower bound.
    first = seconds == 0 ? INT64_MIN : int64_t(std::floor(t + 10.0 * double(seconds - 1))) + 1;
}

GalaxyHit galaxyHitAt(Match& match, const PlayView& playView, const GalaxyView& view, Vector2 press,
                      bool hidePathBehindShips) {
    GameState& state = match.state;
    GalaxyHit hit;
    hit.layoutPoint = view.screenToLayout(press);
    const float scale = view.drawScale();
    for (size_t i = 0; i < state.planets.size(); ++i) {
        if (distance(press, planetOnScreen(view, state.planets[i])) <= planetRadius(state.planets[i]) * scale) {
            hit.kind = GalaxyHitKind::Planet;
            hit.planet = int32_t(i);
            return hit;
        }
    }

    const double t = displayTime(match);
    struct Landing {
        size_t index;
        FleetTrack track;
        FleetPlacement placement;
        bool highlighted;
    };
    std::vector<Landing> landings;
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        // Fleets left out here can be hit neither by marker nor by path.
        if (state.predictedArrivalShips(i) < 1) continue;
        const Fleet fleet = state.fleets[i];
        FleetTrack track = fleetTrack(state, view, fleet.source, fleet.target);
        FleetPlacement placement = placeFleet(state, track, fleet, t);
        // The track is moved from, so placeFleet has to read it first.
        landings.push_back({i, std::move(track), placement, isHighlighted(match, playView, i)});
    }

    Nearest marker{std::max(kMarkerReach, kMarkerReachPerScale * scale)};
    const Landing* markerHit = nullptr;
    // markerHit points into landings, which must not grow from here on.
    for (const Landing& landing : landings)
        if (marker.offer(distance(press, drawToScreen(view, landing.placement.position)), landing.highlighted))
            markerHit = &landing;
    if (markerHit) {
        const Fleet& fleet = state.fleets[markerHit->index];
        hit.kind = GalaxyHitKind::Fleet;
        hit.planet = int32_t(fleet.target);
        hit.ownSide = fleet.seat == 1;
        hit.hasWindow = true;
        hit.fleet = fleet;
        arrivalWindow(state, fleet.arrivalTick, t, hit.windowFirst, hit.windowLast);
        return hit;
    }

    // Paths in the order they are drawn: automatic orders, then fleets.
    Nearest path{kPathReach};
    // Both loops below offer to the same Nearest, and each accepted offer overwrites the hit, so
    // the last one accepted stands.
    for (const AutoOrderPath& order : autoOrderPaths(match, view)) {
        if (order.track.lost) continue;
        if (path.offer(distanceToPolyline(press, onScreen(view, order.track.points)),
                       isHighlighted(playView, order.source, order.target))) {
            hit.kind = GalaxyHitKind::Path;
            hit.planet = order.target;
            hit.ownSide = true;
        }
    }
    for (const Landing& landing : landings) {
        if (landing.track.lost) continue;
        const Fleet& fleet = state.fleets[landing.index];
        // Measures the path as drawn, so a part hidden behind the ships takes no press.
        std::vector<Vector2> drawn = fleetPath(match, landing.track, fleet, landing.placement, hidePathBehindShips);
        if (path.offer(distanceToPolyline(press, onScreen(view, drawn)), landing.highlighted)) {
            hit.kind = GalaxyHitKind::Path;
            hit.planet = int32_t(fleet.target);
            hit.ownSide = fleet.seat == 1;
        }
    }
    return hit;
}

}  // namespace vandrel

/*
 * Gathers the focused group's fleets into one line per arrival time, cuts the lines into pages and
 * fits a box for the current page beside the anchor. The box is computed from the match and view
 * on each call and nothing is written back to the view, so it follows moving fleets and the
 * camera. A result with shown still false means the focus is off or its group has no fleets.
 */
#include "play/path_focus.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ui/pager.h"
#include "ui/widgets.h"
#include "play/fleet_geometry.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

constexpr float kPadding = 10;
constexpr float kPagerHeight = 26;
constexpr float kGapToAnchor = 24;
constexpr float kRegionMargin = 4;

std::string focusLine(int64_t ships, int64_t time, bool turnBased) {
    std::string line = std::to_string(ships) + (ships == 1 ? " ship in " : " ships in ") + std::to_string(time);
    line += turnBased ? " turn" : " second";
    if (time != 1) line += "s";
    return line;
}

// Ship counts are not compared; seat, route and both ticks identify the fleet.
bool sameFleet(const Fleet& a, const Fleet& b) {
    return a.seat == b.seat && a.source == b.source && a.target == b.target && a.launchTick == b.launchTick &&
           a.arrivalTick == b.arrivalTick;
}

Vector2 focusAnchor(Match& match, const PlayView& playView, const GalaxyView& view) {
    const GalaxyHit& hit = playView.pathFocus;
    if (hit.kind == GalaxyHitKind::Fleet) {
        for (const Fleet& fleet : match.state.fleets) {
            if (!sameFleet(fleet, hit.fleet)) continue;
            FleetTrack track = fleetTrack(match.state, view, fleet.source, fleet.target);
            FleetPlacement placement = placeFleet(match.state, track, fleet, displayTime(match));
            return drawToScreen(view, placement.position);
        }
    }
    // Reached for planet and path hits, and for a fleet no longer in the match. The point is kept
    // in layout units, so it moves with the camera.
    return view.layoutToScreen(hit.layoutPoint);
}

}  // namespace

PathFocusBox pathFocusBox(Match& match, const PlayView& playView, const GalaxyView& view) {
    PathFocusBox focus;
    if (!playView.pathFocusOn) return focus;
    GameState& state = match.state;
    double t = displayTime(match);
    std::map<int64_t, int64_t> shipsByTime;
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        if (!inPathFocusGroup(match, playView, i)) continue;
        // Fleets with the same time left share one entry, and the map's order puts the soonest
        // arrival first.
        shipsByTime[fleetTimeLeft(state, state.fleets[i], t)] += state.predictedArrivalShips(i);
    }
    if (shipsByTime.empty()) return focus;
    bool turnBased = state.mode == MatchMode::TurnBased;
    std::vector<std::string> all;
    for (const auto& [time, ships] : shipsByTime) all.push_back(focusLine(ships, time, turnBased));

    float region = view.regionHeight();
    float room = region - 2 * kRegionMargin - 2 * kPadding;
    int32_t perPage = int32_t(all.size());
    // The pager takes room only when it is needed. With a region of 300 the room is 272: 12 lines
    // (264) fit whole, while 13 (286) leave floor(246 / 22) = 11 per page.
    if (float(all.size()) * kPathFocusLineHeight > room)
        perPage = std::max(1, int32_t(std::floor((room - kPagerHeight) / kPathFocusLineHeight)));
    const Pager pager{int32_t(all.size()), perPage};
    focus.pages = pager.pageCount();
    focus.page = pager.clamp(playView.pathFocusIndex);
    const size_t first = size_t(pager.firstRow(focus.page)), last = size_t(pager.endRow(focus.page));
    focus.lines.assign(all.begin() + ptrdiff_t(first), all.begin() + ptrdiff_t(last));

    float width = 0;
    // Measured over all lines, not just this page's, so the box keeps its width while paging.
    for (const std::string& line : all) width = std::max(width, textWidth(line, kPathFocusTextSize));
    float height = 2 * kPadding + float(focus.lines.size()) * kPathFocusLineHeight + (focus.paged() ? kPagerHeight : 0);
    width += 2 * kPadding;

    focus.shown = true;
    focus.anchor = focusAnchor(match, playView, view);
    float x = focus.anchor.x + kGapToAnchor;
    // Flips to the anchor's left when the right side is too narrow: anchor 700 and width 200 give
    // 476.
    if (x + width > kCanvasWidth - kRegionMargin) x = focus.anchor.x - kGapToAnchor - width;
    // The inner max keeps the clamp's bounds in order when the box is wider than the canvas; it
    // then starts at the left margin.
    x = std::clamp(x, kRegionMargin, std::max(kRegionMargin, kCanvasWidth - kRegionMargin - width));
    float top = kGalaxyTop + kRegionMargin, bottom = kGalaxyTop + region - kRegionMargin;
    float y = std::clamp(focus.anchor.y - height / 2, top, std::max(top, bottom - height));
    focus.box = {x, y, width, height};
    return focus;
}

}  // namespace vandrel

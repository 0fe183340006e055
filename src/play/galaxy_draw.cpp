#include "play/galaxy_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "ui/list_widgets.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"
#include "ui/widgets.h"
#include "play/effects.h"
#include "play/fleet_geometry.h"
#include "play/hit_test.h"
#include "play/label_placement.h"
#include "play/match_clock.h"
#include "play/path_focus.h"
#include "play/send_amounts.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

constexpr Color kDimTint{138, 138, 138, 110};
constexpr Color kProductionRing{240, 192, 93, 255};
constexpr Color kLostRoute{255, 125, 110, 255};
constexpr Color kRepelledText{255, 207, 136, 255};
constexpr Color kDiscShade{16, 30, 47, 255};
constexpr size_t kLargeMapPlanets = 16;
constexpr float kFleetLabelSize = 15;
constexpr float kNoticeFade = 0.35f;

// What is drawn wholly outside the galaxy region is left out of the list. These bound how far
// each thing reaches from where it stands, in drawing units (sizes below drawScale):
// a ship sprite from its position (its furthest piece is a flame ellipse, 24.7 out);
constexpr float kSpriteReach = 25;
// a landing effect from the target's rim (sparks of the capture, up to 98.4 from the centre);
constexpr float kLandingReach = 100;
// a field's look from its centre, per unit of its drawn size (the vortex's rim ring, 1.15),
// its height stretched by up to 1.04;
constexpr float kFieldReach = 1.2f;
// and a fleet label placed above an anchor outside the region: up to 31 + 19 / 2 above it
// and half its width beside it; no label is wider than a 21-character count of ships or
// time left.
constexpr float kOutsideLabelReach = 31 + kFleetLabelHeight / 2;
constexpr float kMaxLabelHalfWidth = 21 * 7.5f / 2 + 10 + 4;
// Kept beyond the region's edges, in canvas units: scissor rounding and multisampling may
// light a pixel a little outside.
constexpr float kCullMargin = 2;

struct FleetItem {
    size_t index = 0;
    int32_t track = 0;
    FleetPlacement placement;
    bool highlighted = true;
};

struct LabelItem {
    Vector2 anchor{};
    std::string text;
    Color colour{};
    bool shipCount = false;
    Rectangle box{};
};

// Everything one frame of the galaxy works from.
struct Frame {
    Frame(Match& m, const PlayView& p, const GalaxyView& v, const PlaySettings& s, DrawList& l)
        : match(m), playView(p), view(v), settings(s), list(l) {}
    Match& match;
    const PlayView& playView;
    const GalaxyView& view;
    const PlaySettings& settings;
    DrawList& list;
    float scale = 1;
    float spread = 1;
    bool focus = false;
    bool largeMap = false;
    double t = 0;
    bool cull = true;
    Rectangle visible{};  // the galaxy region in drawing units
    Rectangle keep{};     // anything touching it is drawn: the region and a margin
    std::vector<FleetTrack> tracks;
    std::vector<Rectangle> trackBounds;  // by track: its points' bounds
    std::vector<int32_t> trackOf;  // by source * planets + target, or kNoTrack or kTrackHidden
    std::vector<FleetItem> fleets;
    std::vector<AutoOrderPath> autoPaths;
    std::vector<LabelItem> dimLabels, brightLabels;
    // The colours of the first seats, looked up once per frame.
    std::array<Color, 8> firstSeats{};
    Color seat(int32_t s) const { return s >= 0 && size_t(s) < firstSeats.size() ? firstSeats[size_t(s)] : seatColour(s); }
};

Rectangle pointBounds(std::span<const Vector2> points) {
    if (points.empty()) return {};
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vector2 p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr int32_t kNoTrack = -1;      // not made yet
constexpr int32_t kTrackHidden = -2;  // not made, as nothing on it can show

int32_t trackFor(Frame& f, uint64_t source, uint64_t target) {
    size_t n = f.match.state.planets.size();
    int32_t& slot = f.trackOf[size_t(source) * n + size_t(target)];
    if (slot < 0) {
        slot = int32_t(f.tracks.size());
        f.tracks.push_back(fleetTrack(f.match.state, f.view, source, target));
        f.trackBounds.push_back(pointBounds(f.tracks.back().points));
    }
    return slot;
}

bool overlaps(Rectangle a, Rectangle b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rectangle grown(Rectangle r, float left, float top, float right, float bottom) {
    return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
}

Rectangle around(Vector2 centre, float reach) { return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach}; }

Rectangle united(Rectangle a, Rectangle b) {
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Whether something within these bounds (drawing units) may show in the galaxy region.
bool shows(const Frame& f, Rectangle bounds) { return !f.cull || overlaps(bounds, f.keep); }

Rectangle visibleRegion(const GalaxyView& view) {
    Vector2 a = screenToDraw(view, {0, kGalaxyTop});
    Vector2 b = screenToDraw(view, {kCanvasWidth, kGalaxyTop + view.regionHeight()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Color groupTint(bool dimmed) { return dimmed ? kDimTint : kNoTint; }

float pathWidth(const Frame& f, bool highlighted) { return f.focus && highlighted ? std::max(2.0f, 1.5f / f.scale) : 1.0f; }

// Step 5's path style: faint and thin, but bold for the highlighted group in focus mode.
// `bounds` hold the points.
void drawPath(Frame& f, std::span<const Vector2> points, Rectangle bounds, Color seat, bool highlighted) {
    float width = pathWidth(f, highlighted);
    if (!shows(f, grown(bounds, width / 2, width / 2, width / 2, width / 2))) return;
    Color colour = at(seat, f.focus && highlighted ? 0.82f : 0.24f);
    f.list.strip(points, width, tinted(colour, groupTint(!highlighted)));
}

// A fleet is left out when nothing of it can show: its track with its marker, its path and
// its labels around it (the labels of a fleet off the region stand above their anchors on
// the track). The test goes by track, so either every fleet of a trip is kept or none.
bool fleetsMayShow(const Frame& f, Rectangle trackBounds) {
    float side = std::max({kSpriteReach, kMaxLabelHalfWidth, pathWidth(f, true) / 2});
    float above = std::max({kSpriteReach, kOutsideLabelReach, pathWidth(f, true) / 2});
    float below = std::max(kSpriteReach, pathWidth(f, true) / 2);
    return shows(f, grown(trackBounds, side, above, side, below));
}

// Bounds of the track from source to target without making it: a straight track runs
// between the two planets' centres, a route's points are taken as they are.
Rectangle trackBoundsAhead(Frame& f, uint64_t source, uint64_t target) {
    GameState& state = f.match.state;
    if (state.fields.empty() || source == target) {
        Vector2 a = drawPosition(f.view, state.planets.at(source)), b = drawPosition(f.view, state.planets.at(target));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
    }
    const Route& route = state.route(source, target);
    if (route.points.empty()) return {};
    Vector2 first = drawPosition(f.view, route.points[0].x, route.points[0].y);
    float x0 = first.x, y0 = first.y, x1 = x0, y1 = y0;
    for (const Vec2d& p : route.points) {
        Vector2 d = drawPosition(f.view, p.x, p.y);
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x), y1 = std::max(y1, d.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether a track from this source surely shows: it starts at the source's centre, or on a
// straight flight 15 beyond its rim, inside the kept region.
bool startsWellInside(const Frame& f, uint64_t source) {
    const Planet& planet = f.match.state.planets.at(source);
    float reach = planetRadius(planet) + 16;
    Vector2 p = drawPosition(f.view, planet);
    const Rectangle& k = f.keep;
    return p.x > k.x + reach && p.x < k.x + k.width - reach && p.y > k.y + reach && p.y < k.y + k.height - reach;
}

// The track of a fleet, or kTrackHidden when none of the fleets on it can show.
int32_t shownTrackFor(Frame& f, uint64_t source, uint64_t target) {
    int32_t& slot = f.trackOf[size_t(source) * f.match.state.planets.size() + size_t(target)];
    if (slot == kNoTrack && f.cull && !startsWellInside(f, source) && !fleetsMayShow(f, trackBoundsAhead(f, source, target)))
        slot = kTrackHidden;
    if (slot == kTrackHidden) return kTrackHidden;
    int32_t track = trackFor(f, source, target);
    if (!fleetsMayShow(f, f.trackBounds[size_t(track)])) return kTrackHidden;
    return track;
}

void collectFleets(Frame& f) {
    GameState& state = f.match.state;
    f.fleets.reserve(state.fleets.size());
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        const Fleet& fleet = state.fleets[i];
        FleetItem item;
        item.index = i;
        item.track = shownTrackFor(f, fleet.source, fleet.target);
        if (item.track == kTrackHidden) continue;
        item.placement = placeFleet(state, f.tracks[size_t(item.track)], fleet, f.t);
        item.highlighted = isHighlighted(f.match, f.playView, i);
        f.fleets.push_back(item);
    }
    f.autoPaths = autoOrderPaths(f.match, f.view);
}

void drawGroup(Frame& f, bool highlighted) {
    const GameState& state = f.match.state;
    Color own = seatColour(1);
    for (const AutoOrderPath& path : f.autoPaths)
        if (isHighlighted(f.playView, path.source, path.target) == highlighted)
            drawPath(f, path.track.points, pointBounds(path.track.points), own, highlighted);
    for (const FleetItem& item : f.fleets) {
        if (item.highlighted != highlighted) continue;
        const Fleet& fleet = state.fleets[item.index];
        const FleetTrack& track = f.tracks[size_t(item.track)];
        if (pathStartsAtSource(f.match, fleet, f.settings.hidePathBehindShips)) {
            drawPath(f, track.points, f.trackBounds[size_t(item.track)], f.seat(fleet.seat), highlighted);
        } else {
            std::vector<Vector2> ahead = trackFrom(track, item.placement.fraction);
            drawPath(f, ahead, pointBounds(ahead), f.seat(fleet.seat), highlighted);
        }
    }
    for (const FleetItem& item : f.fleets) {
        if (item.highlighted != highlighted || !shows(f, around(item.placement.position, kSpriteReach))) continue;
        const Fleet& fleet = state.fleets[item.index];
        shipSprite(f.list, item.placement.position, item.placement.heading, 1, f.seat(fleet.seat),
                   groupTint(!highlighted), float(90 * item.placement.progress));
    }
}

std::string timeLeftText(const GameState& state, const Fleet& fleet, double t) {
    return std::to_string(fleetTimeLeft(state, fleet, t)) + (state.mode == MatchMode::TurnBased ? "t" : "s");
}

// Ship counts beside every marker, and one time label per source, target and arrival tick,
// near the middle of the path still ahead.
void collectLabels(Frame& f) {
    const GameState& state = f.match.state;
    for (const FleetItem& item : f.fleets) {
        const Fleet& fleet = state.fleets[item.index];
        auto& labels = item.highlighted ? f.brightLabels : f.dimLabels;
        labels.push_back({item.placement.position, std::to_string(fleet.ships), f.seat(fleet.seat), true, {}});
    }
    // One time label per trip: the first fleet (in fleet order) of each track and arrival tick.
    struct Trip {
        int32_t track;
        int64_t arrival;
        size_t item;
        bool operator<(const Trip& o) const { return std::tie(track, arrival, item) < std::tie(o.track, o.arrival, o.item); }
    };
    std::vector<Trip> trips;
    trips.reserve(f.fleets.size());
    for (size_t i = 0; i < f.fleets.size(); ++i)
        trips.push_back({f.fleets[i].track, state.fleets[f.fleets[i].index].arrivalTick, i});
    std::sort(trips.begin(), trips.end());
    std::vector<const FleetItem*> firsts;
    for (size_t i = 0; i < trips.size(); ++i)
        if (i == 0 || trips[i].track != trips[i - 1].track || trips[i].arrival != trips[i - 1].arrival)
            firsts.push_back(&f.fleets[trips[i].item]);
    // Time labels follow the fleets' order, like the ship counts.
    std::sort(firsts.begin(), firsts.end(), [](const FleetItem* a, const FleetItem* b) { return a->index < b->index; });
    for (const FleetItem* item : firsts) {
        const Fleet& fleet = state.fleets[item->index];
        const FleetTrack& track = f.tracks[size_t(item->track)];
        Vector2 anchor = trackPoint(track, (item->placement.fraction + 1) / 2);
        auto& labels = item->highlighted ? f.brightLabels : f.dimLabels;
        labels.push_back({anchor, timeLeftText(state, fleet, f.t), f.seat(fleet.seat), false, {}});
    }
}

void placeLabels(Frame& f) {
    std::vector<Disc> discs;
    discs.reserve(f.match.state.planets.size());
    for (const Planet& planet : f.match.state.planets)
        discs.push_back({drawPosition(f.view, planet), planetRadius(planet) + 2});
    LabelPlacer placer(f.visible, std::move(discs));
    // A label of an anchor off the region has its place already; when neither it nor its
    // marker reaches the region it can neither show nor stand in the way of a label there
    // (every other try lies inside the region).
    auto placeKind = [&](std::vector<LabelItem>& labels, bool shipCounts) {
        for (LabelItem& label : labels) {
            if (label.shipCount != shipCounts) continue;
            float width = textWidth(label.text, kFleetLabelSize) + 8;
            std::optional<Rectangle> fixed = placer.placeOutside(label.anchor, width);
            if (fixed && !shows(f, *fixed) && !(shipCounts && shows(f, around(label.anchor, kMarkerClearance))))
                label.box = *fixed;
            else
                label.box = placer.place(label.anchor, width, shipCounts);
        }
    };
    placeKind(f.brightLabels, true);
    placeKind(f.brightLabels, false);
    placeKind(f.dimLabels, true);
    placeKind(f.dimLabels, false);
}

void drawLabels(Frame& f, const std::vector<LabelItem>& labels, bool tint) {
    Color toneTint = groupTint(tint);
    for (const LabelItem& label : labels) {
        if (!shows(f, label.box)) continue;
        f.list.rect(label.box, tinted(at(palette::background, 0.78f), toneTint));
        f.list.text(label.text, {label.box.x + 4, label.box.y + 2}, kFleetLabelSize, tinted(label.colour, toneTint));
    }
}

// Step 6: the routes a send to the hovered planet would take, on maps with fields.
void drawSendPreview(Frame& f, Vector2 pointer, const SendAmounts& amounts) {
    GameState& state = f.match.state;
    if (state.fields.empty() || f.playView.selection.empty()) return;
    if (!hit(pointer, {0, kGalaxyTop, kCanvasWidth, f.view.regionHeight()})) return;
    std::optional<int32_t> hovered = planetNear(f.match, f.view, pointer, kPlanetTapReach);
    if (!hovered) return;
    int32_t target = *hovered;
    for (int32_t source : f.playView.selection) {
        if (source == target || amounts.from(source) <= 0) continue;
        const FleetTrack& track = f.tracks[size_t(trackFor(f, uint64_t(source), uint64_t(target)))];
        Color colour = track.lost ? kLostRoute : palette::accent;
        f.list.strip(track.points, 2, colour);
        if (f.playView.selection.size() != 1) continue;
        std::string text;
        if (track.lost) {
            text = "Lost in core";
        } else {
            int32_t ticks = state.travelTicks(uint64_t(source), uint64_t(target));
            Fleet probe{1, uint64_t(source), uint64_t(target), amounts.from(source), state.tick, state.tick + ticks};
            int32_t ships = state.estimatedArrivalShips(probe);
            char buffer[64];
            if (state.mode == MatchMode::TurnBased)
                std::snprintf(buffer, sizeof buffer, "%d arrive / %dt", ships, (ticks + 19) / 20);
            else
                std::snprintf(buffer, sizeof buffer, "%d arrive / %.1fs", ships, double(ticks) / 10);
            text = buffer;
        }
        Vector2 middle = trackPoint(track, 0.5);
        f.list.text(text, {middle.x - textWidth(text, 16) / 2, middle.y - 20}, 16, colour);
    }
}

// Returns the text's box.
Rectangle centredText(DrawList& list, const std::string& text, float x, float top, float size, Color colour) {
    float width = textWidth(text, size);
    list.text(text, {x - width / 2, top}, size, colour);
    return {x - width / 2, top, width, size};
}

std::string planetName(const Match& match, const Planet& planet) {
    if (match.ownServerSeat == 0 || planet.owner == 0) return planet.name;
    int32_t seat = planet.owner == 1 ? match.ownServerSeat : planet.owner == match.ownServerSeat ? 1 : planet.owner;
    return planet.name + " P" + std::to_string(seat);
}

bool isSelected(const PlayView& playView, int32_t planet) {
    return std::find(playView.selection.begin(), playView.selection.end(), planet) != playView.selection.end();
}

// Step 7.
void drawPlanets(Frame& f, const SendAmounts& amounts) {
    const Match& match = f.match;
    const std::vector<Planet>& planets = match.state.planets;
    for (size_t i = 0; i < planets.size(); ++i) {
        const Planet& planet = planets[i];
        int32_t index = int32_t(i);
        Vector2 p = drawPosition(f.view, planet);
        Color c = seatColour(planet.owner);
        float r = planetRadius(planet);
        bool owned = planet.owner != 0;
        // A planet wholly outside the region is taken back out of the list once its texts
        // have told how far it reaches (its glow reaches furthest of its discs and rings).
        DrawList::Mark start = f.list.mark();
        Rectangle bounds = around(p, r + 13);
        f.list.gradient(p, r + 13, at(c, 0.35f), at(c, 0));
        f.list.circle(p, r, c);
        f.list.circle({p.x + 1, p.y + 1}, r - 1.5f, mix(kDiscShade, c, 0.27f));
        f.list.ring(p, r - 4, r - 2, 198, 276, 20, at(c, 0.74f));
        if (planet.production == 7) f.list.ring(p, r + 2, r + 4, 0, 360, 48, kProductionRing);
        bool selected = isSelected(f.playView, index);
        if (selected || f.playView.infoPlanet == index) f.list.ring(p, r + 7, r + 9, 0, 360, 80, c);

        int32_t garrison = planet.ships - amounts.from(index);
        Color garrisonColour = palette::text;
        if (f.playView.autoMode && selected) {
            auto order = match.orderBook.orders.find(index);
            if (order != match.orderBook.orders.end()) {
                garrison = order->second.keep;
                garrisonColour = palette::accent;
            }
        }
        float garrisonLift = owned && f.largeMap ? 15 : 10;
        auto text = [&](const std::string& content, float top, float size, Color colour) {
            bounds = united(bounds, centredText(f.list, content, p.x, top, size, colour));
        };
        text(std::to_string(garrison), p.y - garrisonLift, 20, garrisonColour);
        if (f.largeMap)
            text(planetName(match, planet), p.y + r + 5, 16, c);
        else
            text(planetName(match, planet), p.y + r + 9, 19, c);
        if (owned) {
            std::string production = std::string("+").append(std::to_string(planet.production));
            if (f.largeMap)
                text(production, p.y + 3, 13, c);
            else
                text(production, p.y - r - 20, 16, c);
        }
        if (!shows(f, bounds)) f.list.rollBack(start);
    }
}

// Step 8: the landing effects, then each planet's latest notice as a fading label.
void drawNotices(Frame& f) {
    const Match& match = f.match;
    const std::vector<Planet>& planets = match.state.planets;
    std::vector<const ImpactNotice*> latest(planets.size(), nullptr);
    for (const ImpactNotice& notice : match.notices) {
        const Fleet& fleet = notice.impact.fleet;
        if (fleet.target >= planets.size() || fleet.source >= planets.size()) continue;
        const Planet& target = planets[size_t(fleet.target)];
        Vector2 p = drawPosition(f.view, target);
        Vector2 from = drawPosition(f.view, planets[size_t(fleet.source)]);
        Vector2 d{p.x - from.x, p.y - from.y};
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        d = length > 0 ? Vector2{d.x / length, d.y / length} : Vector2{1, 0};
        latest[size_t(fleet.target)] = &notice;
        if (!shows(f, around(p, planetRadius(target) + kLandingReach))) continue;
        landingEffect(f.list, notice, p, planetRadius(target), d, seatColour(fleet.seat),
                      seatColour(notice.impact.previousOwner));
    }
    for (size_t i = 0; i < planets.size(); ++i) {
        const ImpactNotice* notice = latest[i];
        if (!notice) continue;
        const Impact& impact = notice->impact;
        float fade = std::min(1.0f, std::max(0.0f, (noticeLifetime(impact) - notice->age) / kNoticeFade));
        if (fade <= 0) continue;
        std::string text = impact.repelled ? "Fleet destroyed" : impact.fleet.seat == 1 ? "Captured by you" : "Captured by rival";
        Color colour = impact.repelled ? kRepelledText : seatColour(impact.fleet.seat);
        Vector2 p = drawPosition(f.view, planets[i]);
        float top = p.y + planetRadius(planets[i]) + 31;
        float width = textWidth(text, 15);
        Rectangle box{p.x - (width + 14) / 2, top - 2, width + 14, 19};
        if (!shows(f, box)) continue;
        f.list.rect(box, at(palette::background, fade));
        centredText(f.list, text, p.x, top, 15, at(colour, fade));
    }
}

// Step 9, in canvas units.
void drawPathFocus(Frame& f) {
    PathFocusBox focus = pathFocusBox(f.match, f.playView, f.view);
    if (!focus.shown) return;
    DrawList& list = f.list;
    Rectangle box = focus.box;
    Vector2 join{std::clamp(focus.anchor.x, box.x, box.x + box.width), std::clamp(focus.anchor.y, box.y, box.y + box.height)};
    list.line(focus.anchor, join, 1.5f, palette::accent);
    list.rect(box, palette::panel);
    list.rectLines(box, 1, palette::accent);
    float y = box.y + 10;
    for (const std::string& line : focus.lines) {
        list.text(line, {box.x + 10, y}, kPathFocusTextSize, palette::text);
        y += kPathFocusLineHeight;
    }
    if (!focus.paged()) return;
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "%d / %d", focus.page + 1, focus.pages);
    float pagerY = box.y + box.height - 10 - kPathFocusTextSize - 2;
    bool first = focus.page == 0, last = focus.page + 1 == focus.pages;
    list.text("<", {box.x + 10, pagerY}, kPathFocusTextSize, first ? palette::dimText : palette::text);
    list.text(">", {box.x + box.width - 10 - textWidth(">", kPathFocusTextSize), pagerY}, kPathFocusTextSize,
              last ? palette::dimText : palette::text);
    centredText(list, pageText, box.x + box.width / 2, pagerY, kPathFocusTextSize, palette::dimText);
}

}  // namespace

void buildGalaxyBackground(DrawList& list, const GalaxyView& view) {
    listStarfield(list, 64, int(kGalaxyTop + view.regionHeight()));
}

void buildGalaxy(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
                 const PlaySettings& settings, Vector2 pointer, bool cull) {
    Frame f(match, playView, view, settings, list);
    f.scale = view.drawScale();
    f.spread = galaxySpread(view);
    f.focus = focusMode(playView);
    f.largeMap = match.state.planets.size() >= kLargeMapPlanets;
    f.t = displayTime(match);
    for (size_t s = 0; s < f.firstSeats.size(); ++s) f.firstSeats[s] = seatColour(int32_t(s));
    f.visible = visibleRegion(view);
    float margin = kCullMargin / f.scale;
    f.keep = grown(f.visible, margin, margin, margin, margin);
    // Every try of a label lies inside the region, as no label is wider or higher than it.
    f.cull = cull && f.visible.width > 2 * kMaxLabelHalfWidth + 8 && f.visible.height > kFleetLabelHeight + 5;
    size_t n = match.state.planets.size();
    f.trackOf.assign(n * n, kNoTrack);

    list.clip({0, kGalaxyTop, kCanvasWidth, view.regionHeight()});
    list.push(galaxyTranslation(view), 0, {f.scale, f.scale});
    for (const HazardField& field : match.state.fields) {
        Vector2 centre = drawPosition(view, double(field.x), double(field.y));
        float reach = kFieldReach * std::fabs(float(field.radius)) * f.spread;
        if (shows(f, grown(around(centre, reach), 0, 0.04f * reach, 0, 0.04f * reach)))
            fieldLook(list, field, centre, f.spread, view.floating);
    }

    collectFleets(f);
    collectLabels(f);
    placeLabels(f);
    drawGroup(f, false);
    drawLabels(f, f.dimLabels, true);
    drawGroup(f, true);

    SendAmounts amounts = sendAmounts(match, playView);
    drawSendPreview(f, pointer, amounts);
    drawPlanets(f, amounts);
    drawNotices(f);
    drawLabels(f, f.brightLabels, playView.pathFocusOn);
    list.pop();
    drawPathFocus(f);
    list.unclip();
}

}  // namespace vandrel

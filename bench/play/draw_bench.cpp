// The play screen's CPU-side work per frame on the heaviest scene: 60 planets, 16 fields,
// 1,000 fleets in flight, 30 landing notices and focus mode on. Everything the screen computes
// (layout, label placement, effect geometry, the HUD) goes into a DrawList; only handing that
// list to raylib is left out, so no window or GPU is needed.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>
#include <vector>

#include "heavy_state.h"
#include "ui/draw_list.h"
#include "play/fleet_geometry.h"
#include "play/label_placement.h"
#include "play/order_input.h"
#include "play/play_screen.h"
#include "ui/text_metrics.h"
#include "sim/random.h"

namespace vandrel {
namespace {

constexpr size_t kFleets = 1000;
constexpr size_t kNotices = 30;

// The rivals' busy position, topped up to 1,000 fleets by more launches over a few ticks
// (without rivals' AI one seat would take the whole map before that many were in flight).
GameState thousandFleets() {
    bench::BusyShape shape;
    shape.seed = 20261220u;
    GameState state = bench::busyState(shape, Difficulty::Medium);
    const RivalHooks installed = rivalHooks();
    installRivalHooks({});
    Mt19937 rng(5);
    std::vector<Impact> impacts;
    const int32_t count = int32_t(state.planets.size());
    while (state.fleets.size() < kFleets) {
        for (int launches = 0; launches < 40 && state.fleets.size() < kFleets; ++launches) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, count - 1));
            const uint64_t target = uint64_t(uniformInt(rng, 0, count - 1));
            const Planet& from = state.planets[source];
            if (from.owner == 0 || from.ships < 4 || source == target) continue;
            state.launch(from.owner, source, target, uniformInt(rng, 1, from.ships / 4));
        }
        if (state.fleets.size() < kFleets) state.stepTick(impacts);
    }
    installRivalHooks(installed);
    return state;
}

// The selection goes to the play view: the own planet that most fleets touch.
Match heavyMatch(PlayView& playView) {
    MapSettings settings = defaultMapSettings();
    settings.seed = 1;
    Match match(MapSpec::fromSettings(settings));
    match.state = thousandFleets();
    match.canResume = true;
    match.notices.clear();
    const std::vector<Fleet>& fleets = match.state.fleets;
    for (size_t i = 0; i < kNotices; ++i) {
        ImpactNotice notice;
        notice.impact.fleet = fleets[i * 7 % fleets.size()];
        notice.impact.previousOwner = int32_t(i % 4);
        notice.impact.repelled = i % 3 == 0;
        notice.age = 0.09f * float(i);  // spread over both lifetimes
        match.notices.push_back(notice);
    }
    // Focus mode: the own planet with the most fleets touching it is selected.
    std::map<uint64_t, int> touching;
    for (const Fleet& f : fleets) {
        ++touching[f.source];
        ++touching[f.target];
    }
    int best = -1;
    for (size_t p = 0; p < match.state.planets.size(); ++p)
        if (match.state.planets[p].owner == 1 && touching[p] > best) {
            best = touching[p];
            playView.selection = {int32_t(p)};
        }
    return match;
}

struct Scene {
    PlayView playView;
    Match match = heavyMatch(playView);
    GalaxyView view;
    PlaySettings settings{false, false, false};
    PointerState pointer;
    Vector2 pointerPosition{};
};

// Fitted: the whole map in view, every label inside it. Opening: the opening view of a large
// map, zoom 1 around the player's first planet. Corner: zoomed in all the way (3) over the
// map's top-left corner, where a frame should cost about what is on screen.
enum class ViewKind { Fitted, Opening, Corner };

Scene scene(ViewKind kind) {
    Scene s;
    s.view.reset(s.match.state.planets, s.match.state.fields);
    if (kind != ViewKind::Opening) s.view.zoomAbout({480, 283}, {480, 283}, s.view.fitZoom / s.view.zoom);
    if (kind == ViewKind::Corner) {
        s.view.zoom = kMaxGalaxyZoom;
        s.view.centerX = s.view.contentX;
        s.view.centerY = s.view.contentY;
        s.view.clamp();
    }
    // The pointer rests on a planet that is not selected, so the send preview is drawn too.
    for (size_t p = 0; p < s.match.state.planets.size(); ++p) {
        if (int32_t(p) == s.playView.selection.front()) continue;
        const Planet& planet = s.match.state.planets[p];
        Vector2 screen = s.view.layoutToScreen(layoutPosition(float(planet.x), float(planet.y), false));
        if (screen.x > 0 && screen.x < 960 && screen.y > 110 && screen.y < 460) {
            s.pointerPosition = screen;
            break;
        }
    }
    return s;
}

void playScreenFrame(benchmark::State& bench, ViewKind kind) {
    Scene s = scene(kind);
    DrawList list;
    for (auto _ : bench) {
        list.clear();
        buildPlayScreen(list, s.match, s.playView, s.view, s.settings, s.pointer, s.pointerPosition);
        benchmark::DoNotOptimize(list.commands.data());
    }
    bench.counters["fleets"] = double(s.match.state.fleets.size());
    bench.counters["commands"] = double(list.commands.size());
    bench.counters["zoom"] = s.view.zoom;
}

void BM_PlayScreenFrameFitted(benchmark::State& bench) { playScreenFrame(bench, ViewKind::Fitted); }
void BM_PlayScreenFrameOpening(benchmark::State& bench) { playScreenFrame(bench, ViewKind::Opening); }
void BM_PlayScreenFrameCorner(benchmark::State& bench) { playScreenFrame(bench, ViewKind::Corner); }
BENCHMARK(BM_PlayScreenFrameFitted)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PlayScreenFrameOpening)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PlayScreenFrameCorner)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

// The fleet labels of the fitted scene as the galaxy asks for them: a ship count at every
// marker and a time label per trip, placed in the same order.
struct LabelRequests {
    Rectangle visible{};
    std::vector<Disc> planets;
    std::vector<Vector2> anchors;
    std::vector<float> widths;
    std::vector<bool> shipCounts;
};

LabelRequests labelRequests() {
    Scene s = scene(ViewKind::Fitted);
    LabelRequests r;
    Vector2 a = screenToDraw(s.view, {0, 102}), b = screenToDraw(s.view, {960, 464});
    r.visible = {a.x, a.y, b.x - a.x, b.y - a.y};
    for (const Planet& p : s.match.state.planets) r.planets.push_back({drawPosition(s.view, p), planetRadius(p) + 2});
    double t = displayTime(s.match);
    std::vector<Vector2> timeAnchors;
    std::map<std::tuple<uint64_t, uint64_t, int64_t>, bool> trips;
    for (const Fleet& f : s.match.state.fleets) {
        FleetTrack track = fleetTrack(s.match.state, s.view, f.source, f.target);
        FleetPlacement placement = placeFleet(s.match.state, track, f, t);
        r.anchors.push_back(placement.position);
        r.widths.push_back(textWidth(std::to_string(f.ships), 15) + 8);
        r.shipCounts.push_back(true);
        if (trips.emplace(std::make_tuple(f.source, f.target, f.arrivalTick), true).second)
            timeAnchors.push_back(trackPoint(track, (placement.fraction + 1) / 2));
    }
    for (Vector2 anchor : timeAnchors) {
        r.anchors.push_back(anchor);
        r.widths.push_back(textWidth("3t", 15) + 8);
        r.shipCounts.push_back(false);
    }
    return r;
}

void BM_LabelPlacementGrid(benchmark::State& bench) {
    LabelRequests r = labelRequests();
    for (auto _ : bench) {
        LabelPlacer placer(r.visible, r.planets);
        for (size_t i = 0; i < r.anchors.size(); ++i)
            benchmark::DoNotOptimize(placer.place(r.anchors[i], r.widths[i], r.shipCounts[i]));
    }
    bench.counters["labels"] = double(r.anchors.size());
}
BENCHMARK(BM_LabelPlacementGrid)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

// The same placement testing every earlier label at every try, for comparison.
void BM_LabelPlacementDirect(benchmark::State& bench) {
    LabelRequests r = labelRequests();
    for (auto _ : bench)
        benchmark::DoNotOptimize(placeLabelsDirectly(r.visible, r.planets, r.anchors, r.widths, r.shipCounts).data());
    bench.counters["labels"] = double(r.anchors.size());
}
BENCHMARK(BM_LabelPlacementDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vandrel

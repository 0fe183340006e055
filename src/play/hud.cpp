/*
 * Draws the bars, legend, fleet controls and arrivals panel of the play screen into a DrawList,
 * and acts on presses on them. buildHud works out the send amounts once and hands them to the
 * parts that show them. Drawing and pressing take their rectangles and their shown or enabled
 * tests from the same helpers, such as fleetControls, arrivalsPage and actionEnabled, so a change
 * there moves both sides together. settings.fleetFloating picks between a bottom bar, which also
 * carries the status text or arrivals, and a floating panel with the fleet controls alone.
 */
#include "play/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "ui/palette.h"
#include "ui/pager.h"
#include "ui/seat_colour.h"
#include "ui/widgets.h"
#include "play/arrivals.h"
#include "play/auto_orders.h"
#include "play/fleet_geometry.h"
#include "play/hud_layout.h"
#include "ui/list_widgets.h"
#include "play/send_amounts.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

constexpr Color kSelectMoreFill{90, 215, 131, 255};
constexpr Color kResetCross{255, 103, 100, 255};

// A defeated local player counts as finished even while the match goes on for others.
bool matchFinished(const Match& match) { return match.state.gameOver || match.state.localDefeated; }
bool turnBased(const Match& match) { return match.state.mode == MatchMode::TurnBased; }

// Used for drawing and for pressing, so the button takes no press while it is hidden.
bool clearOrdersShown(const Match& match) {
    return match.online.present && !match.online.plannedOrders.empty() && !match.onlineCommitted();
}

// In turn-based matches the button also waits until the landing notices are gone, so a turn can't
// be ended over the last one's battles. Real time has no such wait, and pausing works until the
// match is finished.
bool actionEnabled(const Match& match) {
    if (matchFinished(match) || match.onlineCommitted()) return false;
    if (turnBased(match)) return !turnResolving(match) && match.notices.empty();
    return true;
}

std::string actionCaption(const Match& match) {
    // Resolving is tested before the commit state, so an online turn that is playing out reads
    // "Resolving" even if the player's commit still stands.
    if (turnBased(match) && match.online.present)
        return turnResolving(match) ? "Resolving" : match.onlineCommitted() ? "Waiting" : "Commit turn";
    if (turnBased(match)) return turnResolving(match) ? "Resolving" : "End turn";
    return match.paused ? "Resume" : "Pause";
}

bool floatingPanelShown(const Match& match, const PlayView& playView, const PlaySettings& settings) {
    return settings.fleetFloating && fleetControlsShown(match, playView);
}

// The one source of control rectangles for drawing and pressing. The floating set follows
// playView.panelRect, so it has to be fetched anew after the panel moves.
hud::FleetControls fleetControls(const Match& match, const PlayView& playView, const PlaySettings& settings) {
    return settings.fleetFloating ? hud::floatingControls(playView.panelRect, turnBased(match))
                                  : hud::bottomBarControls(turnBased(match));
}

// The value the slider and preset buttons show: the fleet share, or with automatic orders in
// effect the amount as a share of the largest garrison.
double shownPercent(const PlayView& playView, const SendAmounts& amounts) {
    // An amount of 30 with a largest garrison of 120 shows as 25. With no garrison to compare to,
    // the share is 0 rather than a division by zero.
    if (playView.autoMode && amounts.keep)
        return amounts.largest > 0 ? 100.0 * double(amounts.amount) / double(amounts.largest) : 0.0;
    return playView.fleetPercent;
}

// The hover flag is set for disabled buttons too; it is up to the button drawing to weigh it
// against `enabled`.
ButtonState stateOf(Rectangle rect, Vector2 pointer, bool active = false, bool enabled = true) {
    return {active, hit(pointer, rect), enabled};
}

// Top bar.

void buildTopBar(DrawList& list, const Match& match, const PlayView& playView, const PlaySettings& settings,
                 Vector2 pointer) {
    list.rect(hud::topBar, palette::panel);
    list.line({0, 64}, {kCanvasWidth, 64}, 1, palette::line);
    // The title gives way as soon as the panel's top is above the bar's lower edge at 64, wherever
    // the panel lies from left to right.
    bool panelOverBar = floatingPanelShown(match, playView, settings) && playView.panelRect.y < 64;
    if (!panelOverBar) listLabel(list, "Vandrel", 20, 18, 28, palette::text, false);
    listButton(list, hud::optionsButton, "Options", stateOf(hud::optionsButton, pointer));
    listLabel(list, clockText(match), 474, 23, 20, palette::dimText, false);
    // Online real-time matches have no action button, as they can be neither paused nor ended by
    // turn. pressHud has no branch for that case either.
    if (!(match.online.present && !turnBased(match)))
        listButton(list, hud::actionButton, actionCaption(match),
                   stateOf(hud::actionButton, pointer, false, actionEnabled(match)));
    // Leaving an online room stays possible after the match is finished, while the offline button
    // is disabled then. pressHud keeps the same rule.
    listButton(list, hud::mainMenuButton, match.online.present ? "Leave room" : "Main menu",
               stateOf(hud::mainMenuButton, pointer, false, match.online.present || !matchFinished(match)));
}

// Online: the own server seat, the room, who is ready, and the turn's orders to clear.
// The room's message, or the full order list's.
std::string roomMessage(const Match& match, const OnlineLink& online) {
    // The room's own message outranks the order limit notice, which is dropped once the turn is
    // committed. An empty result means there is nothing to show.
    if (!online.message.empty()) return online.message;
    if (orderListFull(match) && !match.onlineCommitted()) return "Order limit reached. Commit or clear your orders.";
    return {};
}

void buildRoomLegend(DrawList& list, const Match& match, const PlayView& playView, const OnlineLink& online,
                     Vector2 pointer, bool floating) {
    const float y = hud::legendY;
    // The number is the server's seat, but the colour is that of seat 1, because the local player
    // is seat 1 in the match state whatever the server calls it.
    listLabel(list, "Player " + std::to_string(online.seat), 142, y, 16, seatColour(1), false);
    listLabel(list, "Room " + online.roomCode, 282, y, 16, palette::dimText, false);
    char text[64];
    // Being out of the match is tested first, so a spectator never sees the counts. Live matches
    // have no commit to wait for and show only how many players are left.
    if (!online.active)
        std::snprintf(text, sizeof text, "Spectating");
    else if (online.live)
        std::snprintf(text, sizeof text, "%d players left", online.playersLeft);
    else
        std::snprintf(text, sizeof text, "%d / %d ready", online.readyCount, online.playersLeft);
    listLabel(list, text, 480, y, 16, palette::text, false);
    if (clearOrdersShown(match))
        listButton(list, hud::clearOrdersButton, "Clear orders", stateOf(hud::clearOrdersButton, pointer));
    // Without a bottom-bar status line to carry it, the room's message goes under the legend.
    const bool statusLineShowsIt = !floating && !(anchorPlanet(playView) && !matchFinished(match));
    // The message is drawn here when the controls float, or when a planet is anchored in an
    // unfinished match, since the arrivals button then takes the place of the status text. This
    // condition follows arrivalsAvailable and has to change with it.
    const std::string message = roomMessage(match, online);
    if (!message.empty() && !statusLineShowsIt) listLabel(list, message, 282, 102, 15, palette::dimText, false);
}

void buildLegend(DrawList& list, const Match& match, const PlayView& playView, Vector2 pointer, bool floating) {
    const float y = hud::legendY;
    listLabel(list, "You", 20, y, 16, seatColour(1), false);
    listLabel(list, "Neutral", 66, y, 16, seatColour(0), false);
    int32_t rivals = match.state.rivalCount;
    std::string difficulty = difficultyName(match.state.difficulty);
    // An online match shows the room in place of the AI rivals and the campaign level, so nothing
    // below runs for it.
    if (match.online.present) {
        buildRoomLegend(list, match, playView, match.online, pointer, floating);
        return;
    }
    if (rivals == 1) {
        listLabel(list, "Rival AI (" + difficulty + ")", 142, y, 16, seatColour(2), false);
    } else if (rivals > 1) {
        listLabel(list, "Rivals (" + difficulty + ")", 142, y, 16, palette::text, false);
        // Seat 0 is neutral and seat 1 the player, so rival i has the colour of seat i + 1. Rival
        // 3 is drawn at x 293 + 58 = 351 in the colour of seat 4.
        for (int32_t i = 1; i <= rivals; ++i) {
            Vector2 centre{293 + 29 * float(i - 1), 87};
            list.circle(centre, 11, seatColour(i + 1));
            listLabel(list, std::to_string(i), centre.x, centre.y - 7, 14, palette::background, true);
        }
    }
    if (match.isCampaign && rivals >= 1) {
        char text[64];
        std::snprintf(text, sizeof text, "Universe %d  /  Level %d", match.campaignUniverse, match.campaignLevel);
        // The label starts further right with several rivals to leave room for the row of circles.
        listLabel(list, text, rivals == 1 ? 310 : 440, y, 16, palette::dimText, false);
    }
}

// Fleet controls.

void progressBar(DrawList& list, Rectangle bar, const Match& match) {
    // The share of the current turn that has passed. Half of kTurnTicks into a turn gives 0.5, and
    // the bar starts again from empty at each turn boundary.
    float share = float(std::fmod(match.state.timeInTicks(), double(kTurnTicks)) / double(kTurnTicks));
    list.rect(bar, palette::line);
    list.rect({bar.x, bar.y, bar.width * share, bar.height}, palette::accent);
}

void resolvingNotice(DrawList& list, Rectangle area, const Match& match) {
    listLabel(list, "Resolving turn", area.x + area.width / 2, area.y + area.height / 2 - 14, 20, palette::text, true);
    progressBar(list, {area.x + 10, area.y + area.height / 2 + 10, area.width - 20, 3}, match);
}

void plusIcon(DrawList& list, Rectangle r, Color ink) {
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    list.line({c.x - 10, c.y}, {c.x + 10, c.y}, 3, ink);
    list.line({c.x, c.y - 10}, {c.x, c.y + 10}, 3, ink);
}

void crossIcon(DrawList& list, Rectangle r) {
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    list.line({c.x - 8, c.y - 8}, {c.x + 8, c.y + 8}, 3, kResetCross);
    list.line({c.x - 8, c.y + 8}, {c.x + 8, c.y - 8}, 3, kResetCross);
}

void circularArrowIcon(DrawList& list, Rectangle r, Color ink) {
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    // The ring runs from 40 to 320 degrees, which leaves a gap of 80 degrees on the right for the
    // arrow head.
    list.ring(c, 8, 10.5f, 40, 320, 28, ink);
    // The arrow head at the ring's start, pointing along the turn.
    float a = 40 * DEG2RAD;
    // The radius 9.25 is halfway between the ring's 8 and 10.5, so the head sits on the middle of
    // the stroke.
    Vector2 tip{c.x + 9.25f * std::cos(a), c.y + 9.25f * std::sin(a)};
    // The corners run counter-clockwise on screen, the order raylib needs to fill a triangle;
    // swapping two of them can make the head vanish.
    list.triangle({tip.x + 6, tip.y - 1}, {tip.x - 3, tip.y - 5}, {tip.x - 1, tip.y + 6}, ink);
}

void presetBar(DrawList& list, Rectangle r, int32_t percent, Color ink) {
    Rectangle bar{r.x + 8, r.y + r.height / 2 - 4, r.width - 16, 8};
    list.rectLines(bar, 1, ink);
    // A button 40 wide has a bar of 24, of which 50 percent fills 12.
    list.rect({bar.x, bar.y, bar.width * float(percent) / 100, bar.height}, ink);
}

// Shared by the bottom bar and the floating panel. `percent` is the value from shownPercent, so
// the slider or presets also follow automatic orders.
void buildFleetSize(DrawList& list, const Match& match, const PlaySettings& settings, const hud::FleetControls& c,
                    double percent, bool sliderDragging, Vector2 pointer) {
    if (!settings.fleetPresetButtons) {
        listSlider(list, hud::sliderTrackLeft(c.slider), hud::sliderTrackRight(c.slider), c.slider.y + c.slider.height / 2,
                   float(percent), palette::accent, sliderDragging);
        return;
    }
    for (size_t i = 0; i < c.presets.size(); ++i) {
        int32_t value = hud::presetPercents[i];
        // The percentage may come from a division, so it is compared with a tiny tolerance. A
        // value between two presets lights neither.
        ButtonState state = stateOf(c.presets[i], pointer, std::fabs(percent - double(value)) < 1e-9);
        if (c.floating) {
            // listButtonFrame draws the frame and returns the ink that suits the button's state,
            // which the bar is then drawn in. The icon buttons of the floating panel work the same
            // way.
            presetBar(list, c.presets[i], value, listButtonFrame(list, c.presets[i], state));
        } else {
            char caption[16];
            std::snprintf(caption, sizeof caption, "%d%%", value);
            listButton(list, c.presets[i], caption, state);
        }
    }
    (void)match;
}

void buildBottomControls(DrawList& list, const Match& match, const PlayView& playView, const PlaySettings& settings,
                         const SendAmounts& amounts, bool sliderDragging, Vector2 pointer) {
    hud::FleetControls c = fleetControls(match, playView, settings);
    bool resolving = turnResolving(match);
    listFittedCentred(list, "Send", hud::sendCaption, 15, palette::dimText);
    if (resolving)
        listFittedCentred(list, "-", hud::sendTotal, 24, palette::dimText);
    else
        listFittedCentred(list, std::to_string(amounts.total), hud::sendTotal, 24, palette::text);
    if (resolving) {
        // The notice covers the strip from Select More to the right edge of Auto, and returning
        // here leaves the buttons out. pressFleetControls ignores them for the same time.
        resolvingNotice(list, {c.selectMore.x, c.selectMore.y, c.autoButton.x + c.autoButton.width - c.selectMore.x, 46},
                        match);
        return;
    }
    listButton(list, c.selectMore, "Select More", stateOf(c.selectMore, pointer, playView.selectMore), &kSelectMoreFill);
    // Real-time matches have neither Reset nor Auto, and the press code makes the same test before
    // it looks at their rectangles.
    if (c.turnBased) {
        listButton(list, c.reset, "Reset", stateOf(c.reset, pointer));
        listButton(list, c.autoButton, "Auto", stateOf(c.autoButton, pointer, playView.autoMode));
    }
    buildFleetSize(list, match, settings, c, shownPercent(playView, amounts), sliderDragging, pointer);
}

// Clamps each axis on its own. A point inside the rectangle comes back unchanged, which gives the
// connector line a length of 0 when it lies over the planet's centre.
Vector2 nearestPointOf(Rectangle r, Vector2 p) {
    return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}

void buildFloatingPanel(DrawList& list, const Match& match, const PlayView& playView, const GalaxyView& view,
                        const PlaySettings& settings, const SendAmounts& amounts, bool sliderDragging,
                        Vector2 pointer) {
    hud::FleetControls c = fleetControls(match, playView, settings);
    std::optional<int32_t> anchor = anchorPlanet(playView);
    // The connector is drawn before the panel, which then covers its end. It is left out while the
    // panel's top is above the galaxy region, where the line would cross the legend or top bar.
    if (anchor && size_t(*anchor) < match.state.planets.size() && playView.panelRect.y >= kGalaxyTop) {
        const Planet& planet = match.state.planets[size_t(*anchor)];
        Vector2 centre = view.layoutToScreen(layoutPosition(float(planet.x), float(planet.y), view.floating));
        Vector2 from = nearestPointOf(c.area, centre);
        float dx = from.x - centre.x, dy = from.y - centre.y, length = std::sqrt(dx * dx + dy * dy);
        float rim = planetRadius(planet) * view.drawScale();
        // The line stops at the planet's rim: from a panel 50 away with a rim of 20, it is 30
        // long. The test leaves out a panel that touches the disc and also keeps length from being
        // 0 in the division.
        if (length > rim) list.line(from, {centre.x + dx / length * rim, centre.y + dy / length * rim}, 1.5f, palette::line);
    }
    listPanel(list, c.area);
    bool resolving = turnResolving(match);
    std::string total = resolving ? "-" : std::to_string(amounts.total);
    listFittedCentred(list, total, {c.handle.x + 7, c.handle.y + 6, 43, 28}, 22,
                      resolving ? palette::dimText : palette::text);
    for (float dx : {-6.0f, 0.0f, 6.0f}) list.circle({c.handle.x + c.handle.width / 2 + dx, c.handle.y + 42}, 1.6f, palette::dimText);
    if (resolving) {
        // The notice starts at the slider's left edge, so the handle with its dash and grip dots
        // stays visible beside it.
        resolvingNotice(list, {c.slider.x, c.area.y, c.area.x + c.area.width - c.slider.x - 4, c.area.height}, match);
        return;
    }
    buildFleetSize(list, match, settings, c, shownPercent(playView, amounts), sliderDragging, pointer);
    plusIcon(list, c.selectMore, listButtonFrame(list, c.selectMore, stateOf(c.selectMore, pointer, playView.selectMore), &kSelectMoreFill));
    if (c.turnBased) {
        listButtonFrame(list, c.reset, stateOf(c.reset, pointer));
        crossIcon(list, c.reset);
        circularArrowIcon(list, c.autoButton, listButtonFrame(list, c.autoButton, stateOf(c.autoButton, pointer, playView.autoMode)));
    }
}

// Arrivals.

struct ArrivalsSummary {
    std::vector<ArrivalGroup> groups;
    std::optional<int64_t> time;  // the time the summary looks at
};

// A turn-based summary looks at time 1 even when nothing lands then. A real-time one takes the
// time of the front group, and so relies on arrivalGroups listing the soonest first; with no
// groups the time stays empty.
ArrivalsSummary arrivalsSummary(Match& match, int32_t planet) {
    ArrivalsSummary s;
    s.groups = arrivalGroups(match, planet);
    if (turnBased(match))
        s.time = 1;
    else if (!s.groups.empty())
        s.time = s.groups.front().time;
    return s;
}

void groupText(DrawList& list, const Match& match, const std::vector<ArrivalGroup>& groups, int64_t time, float y) {
    std::vector<const ArrivalGroup*> shown;
    for (const ArrivalGroup& g : groups)
        if (g.time == time) shown.push_back(&g);
    float x = 22;
    for (size_t i = 0; i < shown.size(); ++i) {
        std::string text = seatName(match, shown[i]->seat) + " " + std::to_string(shown[i]->ships);
        float width = textWidth(text, 18);
        // When the next entry would pass x 279, the rest is summed up as a count. If the fourth of
        // five entries doesn't fit, i is 3 and the text is "+2".
        if (x + width > 279) {
            listLabel(list, std::string("+").append(std::to_string(shown.size() - i)), x, y, 18, palette::dimText, false);
            return;
        }
        listLabel(list, text, x, y, 18, seatColour(shown[i]->seat), false);
        x += width + 12;
    }
}

void buildArrivalsButton(DrawList& list, Match& match, const PlayView& playView, int32_t planet, Vector2 pointer) {
    ArrivalsSummary s = arrivalsSummary(match, planet);
    Rectangle r = hud::arrivalsButton;
    listButtonFrame(list, r, stateOf(r, pointer));
    std::string head = s.time ? arrivalTimeName(match.state.mode, *s.time) : std::string("Arrivals");
    head += " at";
    float headWidth = textWidth(head, 17);
    listLabel(list, head, r.x + 10, r.y + 7, 17, palette::text, false);
    // The index is not checked here. buildBottomBar calls this only after arrivalsAvailable has
    // found it in range.
    const std::string& name = match.state.planets[size_t(planet)].name;
    float nameLeft = r.x + 10 + headWidth + 6, nameRight = r.x + r.width - 26;
    // The right 26 units are kept free for the chevron, which reaches 20 in from the edge. If the
    // heading leaves no width at all, the name is left out.
    if (nameRight > nameLeft) listFittedText(list, name, {nameLeft, r.y + 6, nameRight - nameLeft, 19}, 17, palette::text, false);
    // The chevron points to where the panel goes: up to open it, down to close it.
    Vector2 c{r.x + r.width - 14, r.y + 15};
    float dir = playView.arrivalsOpen ? 1.0f : -1.0f;
    list.line({c.x - 6, c.y - 3 * dir}, {c.x, c.y + 3 * dir}, 2, palette::accent);
    list.line({c.x, c.y + 3 * dir}, {c.x + 6, c.y - 3 * dir}, 2, palette::accent);

    // False while the summary has no time, so *s.time is read below only when it holds a value.
    bool any = std::any_of(s.groups.begin(), s.groups.end(), [&](const ArrivalGroup& g) { return s.time && g.time == *s.time; });
    if (any) {
        groupText(list, match, s.groups, *s.time, 504);
    } else if (s.groups.empty()) {
        listLabel(list, "No incoming ships", 22, 504, 18, palette::dimText, false);
    } else {
        // Reached only in turn-based matches: in real time the summary's time is the front group's
        // own, so `any` is true whenever there is a group.
        std::string text = "None / next in " + std::to_string(s.groups.front().time) + " turns";
        listLabel(list, text, 22, 504, 18, palette::dimText, false);
    }
}

Pager arrivalsPager(size_t groups) { return {int32_t(groups), int32_t(hud::arrivalsRowsPerPage)}; }

struct ArrivalsPage {
    std::vector<ArrivalGroup> groups;  // of the page
    int32_t page = 0;
    int32_t pages = 1;
    hud::ArrivalsPanelLayout layout;
};

// Drawing and pressing both build the page anew from the current arrivals, so the layout that a
// press is tested against has the same rows and paging as the one on screen.
ArrivalsPage arrivalsPage(Match& match, const PlayView& playView, int32_t planet) {
    ArrivalsPage p;
    std::vector<ArrivalGroup> all = arrivalGroups(match, planet);
    const Pager pager = arrivalsPager(all.size());
    // An empty list still counts as one page, so the panel can open and say that nothing is
    // coming.
    p.pages = std::max(1, pager.pageCount());
    // Groups can land while the panel is open and leave the stored page out of range. The clamped
    // page goes into p.page and playView keeps its own value, so callers should use p.page.
    p.page = pager.clamp(playView.arrivalsPage);
    const size_t first = size_t(pager.firstRow(p.page)), last = size_t(pager.endRow(p.page));
    if (first < last) p.groups.assign(all.begin() + ptrdiff_t(first), all.begin() + ptrdiff_t(last));
    // The layout depends on the rows of this page, not on the whole list, so a short last page can
    // have a different panel from a full one.
    p.layout = hud::arrivalsPanelLayout(int32_t(p.groups.size()), p.pages > 1);
    return p;
}

void buildArrivalsPanel(DrawList& list, Match& match, const PlayView& playView, int32_t planet, Vector2 pointer) {
    ArrivalsPage p = arrivalsPage(match, playView, planet);
    const hud::ArrivalsPanelLayout& l = p.layout;
    float top = l.top;
    listPanel(list, l.panel);
    listFittedText(list, "Arrivals / " + match.state.planets[size_t(planet)].name, l.title, 22, palette::text, false);
    listButton(list, l.close, "Close", stateOf(l.close, pointer));
    listLabel(list, "Arrival", 24, top + 54, 15, palette::dimText, false);
    listLabel(list, "Team", 165, top + 54, 15, palette::dimText, false);
    listFittedText(list, "Ships", {240, top + 54, 96, 15}, 15, palette::dimText, true);
    list.line({24, top + 74}, {336, top + 74}, 1, palette::line);
    if (p.groups.empty()) listLabel(list, "No incoming ships", 24, l.rowY(0), 18, palette::text, false);
    for (size_t i = 0; i < p.groups.size(); ++i) {
        const ArrivalGroup& g = p.groups[i];
        float y = l.rowY(int32_t(i));
        listLabel(list, arrivalTimeName(match.state.mode, g.time), 24, y, 18, palette::text, false);
        listLabel(list, seatName(match, g.seat), 165, y, 18, seatColour(g.seat), false);
        listFittedText(list, std::to_string(g.ships), {240, y, 96, 18}, 18, palette::text, true);
    }
    // The paging buttons have a meaning only when there is more than one page; pressArrivals tests
    // l.paged as well.
    if (!l.paged) return;
    listButton(list, l.previous, "Previous", stateOf(l.previous, pointer, false, p.page > 0));
    // p.page counts from 0, so with 2 pages Next is off at page 1, which the text below shows as
    // "2 / 2".
    listButton(list, l.next, "Next", stateOf(l.next, pointer, false, p.page + 1 < p.pages));
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "%d / %d", p.page + 1, p.pages);
    listLabel(list, pageText, 180, 425, 18, palette::text, true);
}

// Both the button and the panel depend on this, for drawing and for presses. The size test is what
// lets the code behind it index the planets with the anchor.
bool arrivalsAvailable(const Match& match, const PlayView& playView, const PlaySettings& settings) {
    return !settings.fleetFloating && !matchFinished(match) && anchorPlanet(playView).has_value() &&
           size_t(*anchorPlanet(playView)) < match.state.planets.size();
}

void buildBottomBar(DrawList& list, Match& match, const PlayView& playView, const PlaySettings& settings,
                    const SendAmounts& amounts, bool sliderDragging, Vector2 pointer) {
    list.rect(hud::bottomBar, palette::panel);
    list.line({0, 464}, {kCanvasWidth, 464}, 1, palette::line);
    // The left part of the bar holds either the arrivals button or the status text, never both,
    // while the fleet controls are decided on their own below.
    if (arrivalsAvailable(match, playView, settings)) {
        buildArrivalsButton(list, match, playView, *anchorPlanet(playView), pointer);
    } else {
        StatusText status = statusText(match, playView);
        listLabel(list, status.title, 20, 475, 24, palette::text, false);
        listFittedText(list, status.message, {20, 507, 570, 16}, 16, palette::dimText, false);
    }
    if (fleetControlsShown(match, playView))
        buildBottomControls(list, match, playView, settings, amounts, sliderDragging, pointer);
}

// Returns true when the press belongs to the controls, even if it changes nothing, so that it
// doesn't reach the galaxy beneath. False means that the controls are hidden or the point is
// outside their area.
bool pressFleetControls(Match& match, PlayView& playView, PointerState& pointer, const PlaySettings& settings,
                        Vector2 point) {
    if (!fleetControlsShown(match, playView)) return false;
    hud::FleetControls c = fleetControls(match, playView, settings);
    if (!settings.fleetFloating && !hit(point, hud::bottomBar)) return false;
    if (settings.fleetFloating && !hit(point, c.area)) return false;
    // While a turn resolves the controls are replaced by the notice, so a press on their area is
    // taken without effect.
    if (turnResolving(match)) return true;
    if (hit(point, c.selectMore)) {
        playView.selectMore = !playView.selectMore;
        return true;
    }
    if (c.turnBased && hit(point, c.reset)) {
        resetSelection(match, playView);
        return true;
    }
    if (c.turnBased && hit(point, c.autoButton)) {
        playView.autoMode = !playView.autoMode;
        return true;
    }
    if (!settings.fleetPresetButtons) {
        // Only a press on the slider starts a drag. The return after it still takes presses on the
        // rest of the area, such as the gaps between buttons.
        if (hit(point, c.slider)) beginSliderDrag(pointer, match, playView, point.x, c.slider);
        return true;
    }
    for (size_t i = 0; i < c.presets.size(); ++i) {
        if (hit(point, c.presets[i])) {
            // The preset goes through applyFleetPercent with the match and not straight into
            // playView.fleetPercent, which is not the value shown while automatic orders are in
            // effect.
            applyFleetPercent(match, playView, double(hud::presetPercents[i]));
            break;
        }
    }
    return true;
}

}  // namespace

namespace {

StatusText onlineStatusText(const Match& match, const PlayView& playView, const OnlineLink& online) {
    StatusText text;
    if (!online.active) {
        text = {"Spectating", "Your last fleet is gone. Watch the match or leave."};
    } else if (playView.pathFocusOn) {
        text = {"Path Focus", "Tap a ship or path to inspect arrivals, or tap empty space to clear."};
    } else {
        // A live match has no commit, so launches still in flight stand for it. Either way the
        // title tells the player that orders are on their way or waiting.
        const bool committed = online.live ? online.launchesInFlight > 0 : match.onlineCommitted();
        text.title = !committed        ? "Select one of your planets"
                     : online.live     ? "Sending fleet orders"
                                       : "Waiting for other players";
        text.message = online.live ? "Choose a source and destination to launch immediately."
                                   : "Plan your fleets, then commit. All players reveal together.";
    }
    // A room message replaces the hint but leaves the title, so the player still sees what state
    // the match is in.
    if (std::string message = roomMessage(match, online); !message.empty()) text.message = message;
    return text;
}

}  // namespace

// The order of the tests sets what wins: a finished match, then a resolving turn, then the online
// texts, then Path Focus. An online match therefore handles Path Focus in onlineStatusText.
StatusText statusText(const Match& match, const PlayView& playView) {
    const GameState& state = match.state;
    if (matchFinished(match)) {
        // Winning needs both gameOver and seat 1 as winner. A local defeat while others play on
        // reads as a loss.
        bool won = state.gameOver && state.winner == 1;
        return {"Final battle", won ? "All rival planets and fleets are gone." : "You have no planets or fleets left."};
    }
    // No notices yet means that the fleets are still moving; once there are some, the battles are
    // being shown.
    if (turnResolving(match))
        return {match.notices.empty() ? "Fleets in transit" : "Resolving battles", "Orders reopen when the turn finishes."};
    if (match.online.present) return onlineStatusText(match, playView, match.online);
    if (playView.pathFocusOn)
        return {"Path Focus", "Tap a ship or path to inspect arrivals, or tap empty space to clear."};
    return {"Select one of your planets", match.paused ? "You can send ships now. Fleets move when you resume."
                                                       : "Capture rival worlds and defeat their remaining fleets."};
}

std::string clockText(const Match& match) {
    const GameState& state = match.state;
    char text[64];
    if (state.mode == MatchMode::TurnBased) {
        // Turns are counted from 1: ticks 0 to kTurnTicks - 1 show as turn 1.
        std::snprintf(text, sizeof text, "Turn  %lld", (long long)(state.tick / kTurnTicks + 1));
    } else {
        // Ten ticks make a second, so tick 754 gives 75 seconds and shows as 01:15. Minutes are
        // not carried into hours: 3600 seconds show as 60:00.
        long long seconds = (long long)(state.tick / 10);
        std::snprintf(text, sizeof text, "%s  %02lld:%02lld", match.paused ? "Paused" : "Real time", seconds / 60,
                      seconds % 60);
    }
    return text;
}

// Parts drawn later cover earlier ones, so the arrivals panel comes last. pressHud asks about it
// first for the same reason.
void buildHud(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
              const PlaySettings& settings, const PointerState& pointer, Vector2 pointerPosition) {
    SendAmounts amounts = sendAmounts(match, playView);
    buildTopBar(list, match, playView, settings, pointerPosition);
    buildLegend(list, match, playView, pointerPosition, settings.fleetFloating);
    if (settings.fleetFloating) {
        if (fleetControlsShown(match, playView))
            buildFloatingPanel(list, match, playView, view, settings, amounts, pointer.sliderDragging, pointerPosition);
    } else {
        buildBottomBar(list, match, playView, settings, amounts, pointer.sliderDragging, pointerPosition);
        // arrivalsOpen may stay set after the anchor is gone or the match has finished, so
        // availability is tested again before the anchor is read.
        if (playView.arrivalsOpen && arrivalsAvailable(match, playView, settings))
            buildArrivalsPanel(list, match, playView, *anchorPlanet(playView), pointerPosition);
    }
}

HudPressResult pressHud(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                        const PlaySettings& settings, Vector2 point) {
    (void)view;
    // This has to come first. An open panel takes every press, so one on Options or the action
    // button merely closes the panel, and a second press is needed to reach the button.
    if (!settings.fleetFloating && pressArrivals(match, playView, settings, point)) return HudPressResult::Taken;
    if (hit(point, hud::optionsButton)) return HudPressResult::OpenOptions;
    // Has to precede the offline test of the same button below, which would refuse the press after
    // a finished match. The room is left before the caller is told to open the menu.
    if (match.online.present && hit(point, hud::mainMenuButton)) {
        leaveOnlineMatch(match, playView);
        return HudPressResult::OpenMainMenu;
    }
    if (match.online.present && turnBased(match) && hit(point, hud::actionButton)) {
        // A press on the disabled button still counts as taken, so it doesn't fall through to what
        // lies behind.
        if (actionEnabled(match)) endTurn(match, playView, settings.fleetFloating);
        return HudPressResult::Taken;
    }
    if (clearOrdersShown(match) && hit(point, hud::clearOrdersButton)) {
        clearOnlineOrders(match, playView);
        return HudPressResult::Taken;
    }
    // Only offline matches get this far with a press on this button, as the online case has
    // returned above.
    if (hit(point, hud::mainMenuButton)) {
        return matchFinished(match) ? HudPressResult::Taken : HudPressResult::OpenMainMenu;
    }
    // The one button ends the turn in turn-based matches and toggles the pause in real time, as
    // its caption says.
    if (!match.online.present && hit(point, hud::actionButton)) {
        if (actionEnabled(match)) {
            if (turnBased(match))
                endTurn(match, playView, settings.fleetFloating);
            else
                match.paused = !match.paused;
        }
        return HudPressResult::Taken;
    }
    // From here on a finished match takes no orders, so the press is handed back to the caller
    // without a look at the fleet controls.
    if (matchFinished(match)) return HudPressResult::NotTaken;
    return pressFleetControls(match, playView, pointer, settings, point) ? HudPressResult::Taken
                                                                         : HudPressResult::NotTaken;
}

bool pressArrivals(Match& match, PlayView& playView, const PlaySettings& settings, Vector2 point) {
    if (!arrivalsAvailable(match, playView, settings)) return false;
    int32_t planet = *anchorPlanet(playView);
    if (!playView.arrivalsOpen) {
        // While the panel is closed, only its button takes a press; others go on to the rest of
        // the HUD.
        if (!hit(point, hud::arrivalsButton)) return false;
        playView.arrivalsOpen = true;
        // Each opening starts at the first page, whatever page was last seen.
        playView.arrivalsPage = 0;
        return true;
    }
    ArrivalsPage p = arrivalsPage(match, playView, planet);
    const hud::ArrivalsPanelLayout& l = p.layout;
    // A press outside the panel closes it and is used up by that, so it selects nothing in the
    // galaxy.
    if (!hit(point, l.panel) || hit(point, l.close)) {
        playView.arrivalsOpen = false;
        return true;
    }
    // Steps from the clamped page, not from the stored one, which may be out of range. Both tests
    // use the page as it was before the press, so one press moves by one page at most.
    if (l.paged && hit(point, l.previous) && p.page > 0) playView.arrivalsPage = p.page - 1;
    if (l.paged && hit(point, l.next) && p.page + 1 < p.pages) playView.arrivalsPage = p.page + 1;
    return true;
}

}  // namespace vandrel

/*
 * Draws a card for a chosen map or for a random one, and tells whether a press hit its Share
 * button or the card itself. The thumbnail turns planet positions into dots in the card's
 * coordinates, which the card builder draws beside the title. The title's size follows from the
 * room the controls on the right leave.
 */
#include "menus/map_card.h"

#include <algorithm>
#include <cstdio>

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "mapgen/seat_rgb.h"
#include "ui/seat_colour.h"
#include "menus/setup_layout.h"
#include "ui/widgets.h"
#include "ui/list_widgets.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

constexpr Color kCrownColour{kCrownGold.r, kCrownGold.g, kCrownGold.b, 255};
constexpr float kTitleSize = 22;

const char* modeName(MatchMode mode) { return mode == MatchMode::TurnBased ? "Turn based" : "Real time"; }

// The largest whole font size up to 22 at which the title fits the width. Text does not
// shrink in proportion (the letter spacing stays), so the proportional guess is corrected.
float titleSize(const std::string& title, float width) {
    // The first loop corrects a guess that is too large, the second one that is too small. Size 1
    // is the floor, even for a title that is still too wide there.
    int size = fittedFontSize(kTitleSize, width, textWidth(title, kTitleSize));
    while (size > 1 && textWidth(title, float(size)) > width) --size;
    while (size < int(kTitleSize) && textWidth(title, float(size + 1)) <= width) ++size;
    return float(size);
}

}  // namespace

std::vector<ThumbnailDot> mapThumbnail(Rectangle card, const std::vector<Planet>& planets) {
    std::vector<ThumbnailDot> dots;
    // An empty list has no extremes: the iterators below would be the end and must not be
    // dereferenced.
    if (planets.empty()) return dots;
    auto [left, right] = std::minmax_element(planets.begin(), planets.end(),
                                             [](const Planet& a, const Planet& b) { return a.x < b.x; });
    auto [top, bottom] = std::minmax_element(planets.begin(), planets.end(),
                                             [](const Planet& a, const Planet& b) { return a.y < b.y; });
    float minX = float(left->x), minY = float(top->y);
    // At least 1, since planets that all share one x would otherwise cause a division by zero
    // below; the same holds for y.
    float wx = std::max(1.0f, float(right->x) - minX);
    float hy = std::max(1.0f, float(bottom->y) - minY);
    // One scale for both axes keeps the galaxy's shape. On a card 70 high, a galaxy of 880 x 400
    // gets min(52 / 400, 88 / 880) = 0.1, so its dot centres run from 11 to 99 right of the card's
    // edge, short of the title at 111.
    float s = std::min((card.height - 18) / hy, 88 / wx);
    for (const Planet& p : planets) {
        ThumbnailDot dot;
        dot.centre = {card.x + 55 + (float(p.x) - minX - wx / 2) * s,
                      card.y + card.height / 2 + (float(p.y) - minY - hy / 2) * s};
        dot.radius = p.owner != 0 ? 3.3f : 2.0f;
        // Size shows ownership and gold shows a Crown, independently: a neutral Crown is a small
        // gold dot.
        dot.colour = p.production == kCrownProduction ? kCrownColour : seatColour(p.owner);
        dots.push_back(dot);
    }
    return dots;
}

void buildMapCard(DrawList& list, const MapCard& card, Vector2 pointer) {
    const Rectangle r = card.rect;
    list.rect(r, hit(pointer, r) ? palette::line : palette::background);
    if (card.highlighted)
        list.rectLines(r, 2, palette::accent);
    else
        list.rectLines(r, 1, palette::line);

    if (card.map && card.planets)
        for (const ThumbnailDot& dot : mapThumbnail(r, *card.planets)) list.circle(dot.centre, dot.radius, dot.colour);

    const std::string title = card.map ? card.map->name : "Random Map";
    noteCaption(title, r, true);  // the whole card answers a press
    float titleX = r.x + (card.map ? 111 : 18);
    // Share takes precedence over the chevron when reserving room. On a card 330 wide with a map,
    // the title gets 330 - 102 - 111 = 117 with Share and 179 with only a chevron.
    float margin = r.x + r.width - (card.share ? 102 : card.chevron ? 40 : 12);
    float size = titleSize(title, margin - titleX);
    if (card.map) {
        list.text(title, {titleX, r.y + r.height / 2 - 22}, size, palette::text);
        char line[64];
        std::snprintf(line, sizeof line, "%d planets   %s", int(card.map->planetCount), modeName(card.map->mode));
        listLabel(list, line, r.x + 111, r.y + r.height / 2 + 4, 16, palette::dimText, false);
    } else {
        list.text(title, {titleX, r.y + (r.height - size) / 2}, size, palette::text);
    }

    if (card.share) {
        Rectangle share = mapCardShareButton(r);
        listButton(list, share, "Share", {false, hit(pointer, share), true});
    }
    if (card.chevron) {
        float cy = r.y + r.height / 2;
        float right = r.x + r.width;
        // The two strokes meet at their lower ends, so the chevron points down.
        list.line({right - 26, cy - 3}, {right - 21, cy + 3}, 2, palette::accent);
        list.line({right - 21, cy + 3}, {right - 16, cy - 3}, 2, palette::accent);
    }
}

MapCardPress mapCard(PanelPass& pass, const MapCard& card) {
    if (DrawList* list = pass.list) buildMapCard(*list, card, pass.point);
    // Tested before the card, which would otherwise claim a press wherever the button lies over
    // it.
    if (card.share && pass.pressed(mapCardShareButton(card.rect))) return MapCardPress::Share;
    return pass.pressed(card.rect) ? MapCardPress::Card : MapCardPress::None;
}

}  // namespace vandrel

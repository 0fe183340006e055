// A map card: one map (or "Random Map") as a row with a thumbnail of its planets, used by the
// set-up panel and the My Maps overlay.
#pragma once

#include <raylib.h>

#include <vector>

#include "mapgen/map_spec.h"
#include "ui/draw_list.h"
#include "ui/panel_pass.h"
#include "sim/records.h"

namespace vandrel {

struct MapCard {
    Rectangle rect{};
    const MapSpec* map = nullptr;                 // none: "Random Map"
    const std::vector<Planet>* planets = nullptr;  // the map's planets, for the thumbnail
    bool share = false;                           // a "Share" button at the right
    bool highlighted = false;
    bool chevron = false;
};

struct ThumbnailDot {
    Vector2 centre{};
    float radius = 0;
    Color colour{};
};

// The planets scaled into the card's left part; owned planets larger, Crown planets gold.
std::vector<ThumbnailDot> mapThumbnail(Rectangle card, const std::vector<Planet>& planets);

void buildMapCard(DrawList& list, const MapCard& card, Vector2 pointer);

// What a press on a card hit: the card, or its "Share" button.
enum class MapCardPress : int32_t { None, Card, Share };
// The card drawn, or answering a press.
MapCardPress mapCard(PanelPass& pass, const MapCard& card);

}  // namespace vandrel

#include "menus/my_maps_ui.h"

#include <cstdio>
#include <string>

#include "menus/map_card.h"
#include "ui/pager.h"
#include "ui/palette.h"
#include "menus/setup_layout.h"
#include "ui/widgets.h"
#include "ui/list_widgets.h"
#include "storage/saved_maps.h"

namespace vandrel {

namespace {

int mapCount(const SetupUi& ui) { return ui.myMaps ? int(ui.myMaps->size()) : 0; }

const MapSpec& mapOnPage(const SetupUi& ui, int i) { return (*ui.myMaps)[size_t(ui.myMapsFirst + i)]; }

// Moves to the page starting at `first` and prepares the thumbnails of its cards.
void showPage(SetupUi& ui, int first) {
    ui.myMapsFirst = first;
    ui.myMapsPreviews.clear();
    int shown = myMapsLayout(ui).cardsShown;
    for (int i = 0; i < shown; ++i) ui.myMapsPreviews.push_back(mapOnPage(ui, i).materializePlanets());
}

std::string chosenCode(const CustomSetup& setup) { return setup.chosenMap ? setup.chosenMap->code() : std::string{}; }

}  // namespace

void openMyMaps(SetupUi& ui) {
    ui.myMaps = listSavedMaps();
    showPage(ui, 0);
    ui.myMapsOpen = true;
}

void buildMyMaps(DrawList& list, const CustomSetup& setup, const SetupUi& ui, Vector2 pointer) {
    const MyMapsLayout l = myMapsLayout(ui);
    listPanel(list, l.panel);
    listLabel(list, "My Maps", 480, 54, 34, palette::text, true);

    MapCard random;
    random.rect = l.randomCard;
    random.highlighted = !setup.chosenMap;
    buildMapCard(list, random, pointer);

    if (!ui.myMaps)
        listLabel(list, "Could not open your saved maps.", 480, 239, 22, palette::dimText, true);
    else if (ui.myMaps->empty())
        listLabel(list, "Save a map during or after a Custom Game.", 480, 239, 22, palette::dimText, true);

    const std::string chosen = chosenCode(setup);
    for (int i = 0; i < l.cardsShown; ++i) {
        const MapSpec& map = mapOnPage(ui, i);
        MapCard card;
        card.rect = l.cards[size_t(i)];
        card.map = &map;
        if (size_t(i) < ui.myMapsPreviews.size()) card.planets = &ui.myMapsPreviews[size_t(i)];
        card.share = true;
        card.highlighted = setup.chosenMap && map.code() == chosen;
        buildMapCard(list, card, pointer);
    }

    if (l.paging) {
        const std::string page = Pager{mapCount(ui), kMapsPerPage}.text(ui.myMapsFirst / kMapsPerPage);
        listLabel(list, page, 480, 403, 16, palette::dimText, true);
        listButton(list, l.previous, "Previous", {false, hit(pointer, l.previous), l.previousEnabled});
        listButton(list, l.next, "Next", {false, hit(pointer, l.next), l.nextEnabled});
    }
    listButton(list, l.back, "Back", {false, hit(pointer, l.back), true});
}

SetupClick clickMyMaps(CustomSetup& setup, SetupUi& ui, Vector2 point) {
    const MyMapsLayout l = myMapsLayout(ui);
    if (hit(point, l.back)) {
        ui.myMapsOpen = false;
        return {};
    }
    if (hit(point, l.randomCard)) {
        chooseMap(setup, std::nullopt);
        ui.myMapsOpen = false;
        return {};
    }
    if (l.paging && hit(point, l.previous)) {
        if (l.previousEnabled) showPage(ui, ui.myMapsFirst - kMapsPerPage);
        return {};
    }
    if (l.paging && hit(point, l.next)) {
        if (l.nextEnabled) showPage(ui, ui.myMapsFirst + kMapsPerPage);
        return {};
    }
    for (int i = 0; i < l.cardsShown; ++i) {
        const Rectangle card = l.cards[size_t(i)];
        if (!hit(point, card)) continue;
        const MapSpec map = mapOnPage(ui, i);
        if (hit(point, mapCardShareButton(card))) return {SetupAction::ShareMap, map};
        chooseMap(setup, map);
        ui.myMapsOpen = false;
        return {};
    }
    return {};
}

}  // namespace vandrel

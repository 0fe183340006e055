/*
 * Runs the My Maps overlay in both passes: `myMapsPanel` draws the cards or answers a press
 * through the same calls. `openMyMaps` has to run first, because it fills the list, the page
 * position and the thumbnails in `SetupUi` that the panel then reads. Paging goes through
 * `showPage`, which keeps position and thumbnails in step. A picked card changes the set-up here,
 * while sharing is handed back to the caller as a `SetupClick`.
 */
#include "menus/my_maps_ui.h"

#include <cstdio>
#include <string>

#include "menus/map_card.h"
#include "ui/pager.h"
#include "ui/palette.h"
#include "menus/setup_layout.h"
#include "ui/panel_pass.h"
#include "storage/saved_maps.h"

namespace vandrel {

namespace {

int mapCount(const SetupUi& ui) { return ui.myMaps ? int(ui.myMaps->size()) : 0; }

// Needs a loaded list and an index inside it. Callers bound `i` by `cardsShown`, which is 0 when
// no list was loaded.
const MapSpec& mapOnPage(const SetupUi& ui, int i) { return (*ui.myMaps)[size_t(ui.myMapsFirst + i)]; }

// Moves to the page starting at `first` and prepares the thumbnails of its cards.
void showPage(SetupUi& ui, int first) {
    // Set before `myMapsLayout` is asked, since `cardsShown` is worked out from it: with 7 maps
    // and `first` 6, one card is shown and one preview is built.
    ui.myMapsFirst = first;
    ui.myMapsPreviews.clear();
    int shown = myMapsLayout(ui).cardsShown;
    for (int i = 0; i < shown; ++i) ui.myMapsPreviews.push_back(mapOnPage(ui, i).materializePlanets());
}

std::string chosenCode(const CustomSetup& setup) { return setup.chosenMap ? setup.chosenMap->code() : std::string{}; }

}  // namespace

void openMyMaps(SetupUi& ui) {
    // A failed load leaves `myMaps` without a value; `showPage` then prepares no previews and the
    // panel shows a message instead of cards.
    ui.myMaps = listSavedMaps();
    showPage(ui, 0);
    ui.myMapsOpen = true;
}

SetupClick myMapsPanel(PanelPass& pass, CustomSetup& setup, SetupUi& ui) {
    const MyMapsLayout l = myMapsLayout(ui);
    pass.panel(l.panel);
    pass.text("My Maps", 480, 54, 34, palette::text, true);

    MapCard random;
    random.rect = l.randomCard;
    random.highlighted = !setup.chosenMap;
    if (mapCard(pass, random) == MapCardPress::Card) {
        chooseMap(setup, std::nullopt);
        ui.myMapsOpen = false;
        return {};
    }

    if (!ui.myMaps)
        pass.text("Could not open your saved maps.", 480, 239, 22, palette::dimText, true);
    else if (ui.myMaps->empty())
        pass.text("Save a map during or after a Custom Game.", 480, 239, 22, palette::dimText, true);

    const std::string chosen = chosenCode(setup);
    for (int i = 0; i < l.cardsShown; ++i) {
        const MapSpec& map = mapOnPage(ui, i);
        MapCard card;
        card.rect = l.cards[size_t(i)];
        card.map = &map;
        // Previews are indexed by place on the page, not by place in the whole list.
        if (size_t(i) < ui.myMapsPreviews.size()) card.planets = &ui.myMapsPreviews[size_t(i)];
        card.share = true;
        // Maps are compared by their code. The check on `chosenMap` keeps the empty string that
        // stands for "no map" from taking part in the match.
        card.highlighted = setup.chosenMap && map.code() == chosen;
        const MapCardPress pressed = mapCard(pass, card);
        if (pressed == MapCardPress::Share) return {SetupAction::ShareMap, map};
        if (pressed == MapCardPress::Card) {
            const MapSpec picked = map;  // the list goes with the overlay
            chooseMap(setup, picked);
            ui.myMapsOpen = false;
            return {};
        }
    }

    if (l.paging) {
        const std::string page = Pager{mapCount(ui), kMapsPerPage}.text(ui.myMapsFirst / kMapsPerPage);
        pass.text(page, 480, 403, 16, palette::dimText, true);
        if (pass.button(l.previous, "Previous", false, l.previousEnabled)) {
            // `showPage` does not clamp, so the layout's enabled flags are what keep the page in
            // range. Returning at once matters too: `l` still describes the old page.
            showPage(ui, ui.myMapsFirst - kMapsPerPage);
            return {};
        }
        if (pass.button(l.next, "Next", false, l.nextEnabled)) {
            showPage(ui, ui.myMapsFirst + kMapsPerPage);
            return {};
        }
    }
    if (pass.button(l.back, "Back", false)) ui.myMapsOpen = false;
    return {};
}

}  // namespace vandrel

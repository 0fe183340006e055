/*
 * Drives the My Maps page the way a player does: maps are saved to the test's storage, buttons and
 * cards are pressed by the text they show, and the redrawn picture is searched for what should be
 * there. The setup and its UI state live in the fixture, so each press builds on the ones before
 * it. The tests cover an empty and an unreadable folder, paging, and sharing, choosing and
 * dropping a map.
 */
#include <gtest/gtest.h>

#include "../storage/storage_fixture.h"
#include "ui/palette.h"
#include "menus/setup_ui.h"
#include "setup_fixture.h"
#include "storage/saved_maps.h"

namespace vandrel {
namespace {

using namespace vandrel::testing;

class MyMaps : public test::StorageTest {
protected:
    SetupClick press(const std::string& text, size_t nth = 0) { return testing::press(setup, ui, text, nth); }
    // Works only while no map is chosen, since the panel's card reads "Random Map" just then. A
    // failed assertion here leaves this helper but not the calling test.
    void open() {
        press("Random Map");
        ASSERT_TRUE(ui.myMapsOpen);
    }
    // Saves `count` distinct maps and gives them in the order My Maps lists them.
    std::vector<MapSpec> saved(int count) {
        // Both the planet count (6, 7, 8...) and the last argument (100, 101, 102...) change with
        // i, which keeps the maps apart.
        for (int i = 0; i < count; ++i) EXPECT_TRUE(saveMap(generatedMap(6 + i, 1, MatchMode::TurnBased, 0,
                                                                         Difficulty::Hard, 100 + uint32_t(i))));
        return *listSavedMaps();
    }
    // Judges by colour alone: a caption in the dim text colour counts as disabled. The caption has
    // to be in the picture, because the pointer found is used unchecked.
    bool looksEnabled(const std::string& caption) {
        return !sameColour(firstText(setupPicture(setup, ui), caption)->colour, palette::dimText);
    }

    CustomSetup setup;
    SetupUi ui;
};

TEST_F(MyMaps, TellsWhenThereIsNothingOrTheFolderCannotBeRead) {
    open();
    DrawList empty = setupPicture(setup, ui);
    EXPECT_TRUE(hasText(empty, "My Maps"));
    EXPECT_TRUE(hasText(empty, "Save a map during or after a Custom Game."));
    EXPECT_FALSE(hasText(empty, "Previous"));
    press("Back");
    EXPECT_FALSE(ui.myMapsOpen);

    // A plain file at the folder's path makes the listing fail, which must read differently from a
    // listing that is merely empty.
    writeFile(maps(), "not a folder");
    open();
    DrawList failed = setupPicture(setup, ui);
    EXPECT_TRUE(hasText(failed, "Could not open your saved maps."));
    EXPECT_FALSE(hasText(failed, "Save a map during or after a Custom Game."));
}

TEST_F(MyMaps, PagesOfThree) {
    const std::vector<MapSpec> maps = saved(7);
    ASSERT_EQ(maps.size(), 7u);
    open();
    struct Page {
        const char* number;
        size_t first, shown;
        bool previous, next;
    };
    // Seven maps split into 3 + 3 + 1. The last page starts at index 6 and shows one card, and
    // each end of the list has one paging button disabled.
    const Page pages[] = {{"1 / 3", 0, 3, false, true}, {"2 / 3", 3, 3, true, true}, {"3 / 3", 6, 1, true, false}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        DrawList list = setupPicture(setup, ui);
        EXPECT_TRUE(hasText(list, page.number));
        EXPECT_EQ(textsNamed(list, "Share").size(), page.shown);
        // Looking for all the names on each page, not just the expected ones, catches a map that
        // is repeated or skipped between pages.
        for (size_t i = 0; i < maps.size(); ++i)
            EXPECT_EQ(hasText(list, maps[i].name), i >= page.first && i < page.first + page.shown) << i;
        EXPECT_EQ(looksEnabled("Previous"), page.previous);
        EXPECT_EQ(looksEnabled("Next"), page.next);
        press("Next");
    }
    // "Next" on the last page stays there; "Previous" goes back.
    EXPECT_TRUE(hasText(setupPicture(setup, ui), "3 / 3"));
    press("Previous");
    EXPECT_TRUE(hasText(setupPicture(setup, ui), "2 / 3"));
    // The first press goes from page 2 to page 1; the second finds the button disabled and must
    // neither move nor close the page.
    press("Previous");
    press("Previous");
    EXPECT_TRUE(hasText(setupPicture(setup, ui), "1 / 3"));
    EXPECT_TRUE(ui.myMapsOpen);

    // Three maps fit on one page: no page number, no paging buttons.
    press("Back");
    // The local vector hides the fixture's maps(), hence this->. The seven old maps have to go
    // first, or three more would make ten.
    std::filesystem::remove_all(this->maps());
    saved(3);
    open();
    EXPECT_FALSE(hasText(setupPicture(setup, ui), "1 / 1"));
    EXPECT_FALSE(hasText(setupPicture(setup, ui), "Next"));
}

TEST_F(MyMaps, ChoosingSharingAndGoingBackToARandomMap) {
    const std::vector<MapSpec> maps = saved(2);
    // Values unlike those of the saved maps (1 and Hard), so that it shows both when a choice
    // takes over the map's and when the player's own come back.
    setup.aiPlayers = 3;
    setup.difficulty = Difficulty::Easy;
    open();
    // Each card draws its thumbnail.
    EXPECT_GE(testing::commandsOf(setupPicture(setup, ui), DrawOp::Circle).size(),
              maps[0].materializePlanets().size() + maps[1].materializePlanets().size());

    // nth counts from zero, so this is the second card's button. Sharing hands out that card's map
    // and leaves the page open.
    SetupClick share = press("Share", 1);
    EXPECT_EQ(share.action, SetupAction::ShareMap);
    ASSERT_TRUE(share.shareMap);
    EXPECT_EQ(share.shareMap->code(), maps[1].code());
    EXPECT_TRUE(ui.myMapsOpen);

    press(maps[1].name);
    EXPECT_FALSE(ui.myMapsOpen);
    ASSERT_TRUE(setup.chosenMap);
    EXPECT_EQ(setup.chosenMap->code(), maps[1].code());
    EXPECT_EQ(setup.aiPlayers, 1);
    EXPECT_EQ(setup.difficulty, Difficulty::Hard);
    EXPECT_TRUE(hasText(setupPicture(setup, ui), maps[1].name));  // on the panel's card

    // Reopened, the chosen map's card is the highlighted one.
    press(maps[1].name);
    ASSERT_TRUE(ui.myMapsOpen);
    std::vector<const DrawCommand*> borders = testing::commandsOf(setupPicture(setup, ui), DrawOp::RectLines);
    std::vector<float> highlightedTops;
    for (const DrawCommand* b : borders)
        if (b->a == 2) highlightedTops.push_back(b->p.y);
    EXPECT_EQ(highlightedTops, std::vector<float>{150 + 82});

    // Dropping the map restores the 3 opponents and Easy set before the choice, rather than
    // keeping the map's values.
    press("Random Map");
    EXPECT_FALSE(ui.myMapsOpen);
    EXPECT_FALSE(setup.chosenMap);
    EXPECT_EQ(setup.aiPlayers, 3);
    EXPECT_EQ(setup.difficulty, Difficulty::Easy);
}

}  // namespace
}  // namespace vandrel

// The leaderboard screen's buttons, clicks, drags and wheel on boards set up by the test.
#include "records/leaderboard_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vandrel {
namespace {

// 20 rows; the player's is the 4th, ranked at place 4.
Board boardOfTwenty() {
    Board board;
    board.total = 20;
    board.myRank = 4;
    // Repeats row 4 of the list, since the own entry is kept apart from the rows.
    board.me = {4, "Me", 3, 900, 40, true};
    for (int32_t i = 1; i <= 20; ++i) board.rows.push_back({i, "P" + std::to_string(i), 3, 900, 40, i == 4});
    return board;
}

class Leaderboard : public testing::Test {
protected:
    void SetUp() override {
        records_.requestBoard(2, 1, false);
        records_.requestWanted = false;
        records_.board = boardOfTwenty();
    }
    const LeaderboardButton* find(const std::string& text) {
        buttons_ = leaderboardButtons(ui_, records_);
        const auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.text == text; });
        return it == buttons_.end() ? nullptr : &*it;
    }
    LeaderboardAction click(const std::string& text) {
        const LeaderboardButton* b = find(text);
        EXPECT_NE(b, nullptr) << text;
        return b ? clickLeaderboard(ui_, records_, {b->rect.x + 5, b->rect.y + 5}) : LeaderboardAction::None;
    }
    void drag(float fromY, float toY) {
        dragLeaderboard(ui_, records_, {PointerEventType::Press, {400, fromY}, 0});
        dragLeaderboard(ui_, records_, {PointerEventType::Move, {400, (fromY + toY) / 2}, 0});
        dragLeaderboard(ui_, records_, {PointerEventType::Release, {400, toY}, 0});
    }
    // A near request for the same board was asked for.
    bool askedNear() const { return records_.nearMe && records_.requestWanted && !records_.board; }

    RecordsService records_;
    LeaderboardUi ui_;
    std::vector<LeaderboardButton> buttons_;
};

TEST_F(Leaderboard, AnEmptyBoardOffersNothingButBack) {
    records_.board = Board{};
    EXPECT_FALSE(find("Your rank: clear a level to qualify")->enabled);
    EXPECT_FALSE(find("Previous")->enabled);
    EXPECT_FALSE(find("Next")->enabled);
    EXPECT_FALSE(find("Top 100")->enabled);  // the top is what is shown
    EXPECT_EQ(click("Back"), LeaderboardAction::Back);
    // The disabled button is still there to be hit, but gives no action and asks for nothing.
    EXPECT_EQ(click("Your rank: clear a level to qualify"), LeaderboardAction::None);
    EXPECT_FALSE(records_.requestWanted);
}

TEST_F(Leaderboard, PagesByButtonsStopAtBothEnds) {
    EXPECT_FALSE(find("Previous")->enabled);
    click("Next");
    click("Next");
    EXPECT_EQ(ui_.page, 2);
    EXPECT_TRUE(find("Next")->enabled);
    click("Next");
    EXPECT_EQ(ui_.page, 3);  // rows 19 and 20
    EXPECT_FALSE(find("Next")->enabled);
    click("Next");
    EXPECT_EQ(ui_.page, 3);
    click("Previous");
    EXPECT_EQ(ui_.page, 2);
}

TEST_F(Leaderboard, AShortDragOnTheOwnRowGoesNearAndALongerOneTurnsThePage) {
    const float ownRow = 164 + 30 * 3 + 10;
    drag(ownRow, ownRow - 30);  // upwards: the next page
    EXPECT_EQ(ui_.page, 1);
    drag(ownRow, ownRow + 30);  // downwards: back
    EXPECT_EQ(ui_.page, 0);
    drag(ownRow + 20, ownRow + 20);  // a short drag ending on another row
    EXPECT_FALSE(records_.requestWanted);
    drag(ownRow - 20, ownRow);
    EXPECT_TRUE(askedNear());
}

TEST_F(Leaderboard, TheWheelTurnsPagesOverTheListOnly) {
    dragLeaderboard(ui_, records_, {PointerEventType::Wheel, {400, 200}, -1});
    EXPECT_EQ(ui_.page, 1);
    dragLeaderboard(ui_, records_, {PointerEventType::Wheel, {400, 400}, -1});
    EXPECT_EQ(ui_.page, 1);
    dragLeaderboard(ui_, records_, {PointerEventType::Wheel, {400, 200}, 1});
    dragLeaderboard(ui_, records_, {PointerEventType::Wheel, {400, 200}, 1});
    EXPECT_EQ(ui_.page, 0);
}

// A board read from a reply: around the player it opens on the player's page, the top on its
// first; a page beyond a shorter board comes back to its last.
TEST_F(Leaderboard, ANewBoardPlacesThePage) {
    struct Case {
        const char* what;
        bool aroundOwnRow;
        int32_t ownRow;  // 0 = none
        int32_t pageBefore;
        int32_t page;
    };
    for (const Case& c : std::vector<Case>{
             {"near, own row 14", true, 14, 0, 2},
             {"near, own row 6", true, 6, 3, 0},
             {"near, no own row", true, 0, 0, 0},
             {"top, own row 14", false, 14, 0, 0},
             {"top, page past the end", false, 0, 7, 3},
         }) {
        Board board = boardOfTwenty();
        for (BoardRow& row : board.rows) row.isMe = row.rank == c.ownRow;
        ui_.page = c.pageBefore;
        records_.nearMe = c.aroundOwnRow;
        records_.board = board;
        ++records_.boardsTaken;
        placeBoardPage(ui_, records_);
        EXPECT_EQ(ui_.page, c.page) << c.what;
        // Placed once: turning the page afterwards sticks.
        dragLeaderboard(ui_, records_, {PointerEventType::Wheel, {400, 200}, 1});
        EXPECT_EQ(ui_.page, std::max(c.page - 1, 0)) << c.what;
    }
    // A new request starts from the first page again.
    ui_.page = 2;
    records_.nearMe = true;
    click("Top 100");
    EXPECT_EQ(ui_.page, 0);
}

TEST_F(Leaderboard, TheOwnBarGoesNearAndTopHundredComesBack) {
    clickLeaderboard(ui_, records_, {480, 400});
    EXPECT_TRUE(askedNear());
    records_.board = boardOfTwenty();
    EXPECT_TRUE(find("Top 100")->enabled);
    click("Top 100");
    EXPECT_FALSE(records_.nearMe);
    EXPECT_TRUE(records_.requestWanted);
    // A drag in the near view never asks again.
    records_.nearMe = true;
    records_.requestWanted = false;
    records_.board = boardOfTwenty();
    drag(164 + 95, 164 + 95);
    EXPECT_FALSE(records_.requestWanted);
}

TEST_F(Leaderboard, AFailedBoardOffersTryAgainForTheSameView) {
    // A failure is the state with no board and an error text.
    records_.board.reset();
    records_.nearMe = true;
    records_.errorText = "Leaderboard unavailable. Try again when online.";
    click("Try again");
    // The retry keeps nearMe, so the player gets the view that failed and not the top of the
    // board.
    EXPECT_TRUE(askedNear());
    EXPECT_EQ(records_.errorText, "");
    // With the error cleared and no board yet, the screen is waiting, and a second retry is not
    // offered.
    EXPECT_EQ(find("Try again"), nullptr);  // loading
}

}  // namespace
}  // namespace vandrel

/*
 * Checks the friends panels by pressing their buttons at fixed coordinates and reading the panel
 * state, the notices and the requests that result. A request goes from the panel through the
 * service to a channel that stores its text and hands back a future. Nothing comes back until the
 * test calls answer, which lets a test act while a request is still in flight. Coordinates stand
 * in for button names, so moving a button in the layout means changing its rectangle here.
 */
#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "friends/friends_screen.h"
#include "protocol/friends_messages.h"
#include "storage/pilot_profile.h"
#include "storage/saved_maps.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

// The panels with a friends channel that records each request and answers none of them until
// the test says so.
class FriendsScreen : public test::StorageTest {
protected:
    void SetUp() override {
        test::StorageTest::SetUp();
        PilotProfile::loadKey(true);
        // sent and promises grow together, so the last promise belongs to the last request. The
        // lambda holds the fixture's address, and the service is a member of that same fixture.
        friends = std::make_unique<FriendsService>(PilotProfile::loadKey(false), [this](std::string request) {
            sent.push_back(std::move(request));
            promises.emplace_back();
            return PendingResult<FriendsChannelReply>(promises.back().get_future());
        });
    }
    void answer(const std::string& body) {
        // Needs a request that has not been answered yet: a promise takes one value, and a second
        // would throw. The update right after it lets the service take in the reply before the
        // test goes on.
        promises.back().set_value({1, body});
        updateFriends(ui, *friends, now, false);
    }
    void click(Rectangle rect, bool matchInProgress = false) {
        FriendsView view;
        // The pointer goes to the middle of the rectangle. The view is built anew for every click,
        // so a running match has to be passed each time.
        view.pointer = {rect.x + rect.width / 2, rect.y + rect.height / 2};
        view.nowMs = now;
        view.matchInProgress = matchInProgress;
        clickFriends(ui, *friends, view);
    }
    // Drops the head of the request, up to the first space at index 7 or later, leaving text such
    // as "ADD 20000001". Without such a space find gives npos, which plus one is 0, and the whole
    // request is returned.
    std::string lastRequest() const { return sent.empty() ? "" : sent.back().substr(sent.back().find(' ', 7) + 1); }

    std::unique_ptr<FriendsService> friends;
    FriendsUi ui;
    std::vector<std::string> sent;
    std::deque<std::promise<FriendsChannelReply>> promises;
    // Time stands still unless a test moves it.
    int64_t now = 1000;
};

std::string friendsListing(int count) {
    std::string body = "PILOT 12345678 Ann\n";
    // The index is the last digit of the code, so codes keep their eight digits for up to ten
    // friends.
    for (int i = 0; i < count; ++i) body += "FRIEND 1000000" + std::to_string(i) + " F" + std::to_string(i) + " online\n";
    return body;
}

constexpr Rectangle kNext{571, 329, 118, 42}, kPrevious{270, 329, 118, 42};

TEST_F(FriendsScreen, SevenFriendsPageByThreesAndAShorterListMovesBack) {
    openFriends(ui, *friends, std::nullopt, now);
    answer(friendsListing(7));
    click(kNext);
    click(kNext);
    // Seven friends make pages starting at 0, 3 and 6, the last with a single row.
    EXPECT_EQ(ui.listStart, 6);
    click(kNext);  // page 3 of 3: Next is disabled
    EXPECT_EQ(ui.listStart, 6);
    click(kPrevious);
    EXPECT_EQ(ui.listStart, 3);
    click(kNext);
    // The panel is on the page starting at 6 when a list of three arrives, which ends before that
    // page begins.
    friends->sendSocial(friendsListRequest(), "", now);
    answer(friendsListing(3));
    click({0, 0, 1, 1});  // any pass over the panel
    EXPECT_EQ(ui.listStart, 0);
}

TEST_F(FriendsScreen, RowButtonsSendTheirRequestsOnlyWhenIdle) {
    openFriends(ui, *friends, std::nullopt, now);
    answer("PILOT 12345678 Ann\nREQUEST 20000001 Req\nPENDING 20000002 Pen\nFRIEND 20000003 Fri online\n");
    click({616, 161, 178, 44});  // Accept on the request
    EXPECT_EQ(lastRequest(), "ADD 20000001");
    click({458, 161, 148, 44});  // Decline on the same row, while the ADD is in flight
    // The two requests are the opening list and the ADD. The Decline was dropped, not queued for
    // later.
    EXPECT_EQ(sent.size(), 2u);
    answer("PILOT 12345678 Ann\nPENDING 20000002 Pen\nFRIEND 20000003 Fri online\n");
    EXPECT_EQ(friends->notice, "Friend added.");
    // Rows are 55 apart. The reply names the pending request first, but the friend takes row 161
    // and the pending one row 216.
    click({616, 216, 178, 44});  // friends come before pending requests
    EXPECT_EQ(lastRequest(), "REMOVE 20000002");
    answer("PILOT 12345678 Ann\nFRIEND 20000003 Fri online\n");
    EXPECT_EQ(friends->notice, "Request canceled.");
    click({616, 161, 178, 44});  // Details, then Remove friend, and confirm
    EXPECT_EQ(ui.state, FriendsPanel::FriendDetails);
    EXPECT_EQ(ui.selectedName, "Fri");
    click({491, 319, 202, 48});
    EXPECT_EQ(ui.state, FriendsPanel::RemoveFriend);
    // The confirming button lies where the Remove friend button was, so the same spot is pressed
    // twice. The first press just changes the panel; the request goes out on the second.
    click({491, 319, 202, 48});
    EXPECT_EQ(lastRequest(), "REMOVE 20000003");
    EXPECT_EQ(ui.state, FriendsPanel::Friends);
}

TEST_F(FriendsScreen, OwnInviteCannotBeSentAndOthersCan) {
    openFriends(ui, *friends, std::nullopt, now);
    answer("PILOT 12345678 Ann\nREQUEST 55555555 Bo\n");
    openInvite(ui, *friends, "12345678", FriendsPanel::AddFriend);
    friends->inviterName = "Ann";
    const Rectangle right{495, 309, 195, 48};
    click(right);
    // Still the opening list alone: 12345678 is the pilot's own code from the reply above.
    EXPECT_EQ(sent.size(), 1u);
    openInvite(ui, *friends, "55555555", FriendsPanel::AddFriend);
    friends->inviterName = "Bo";
    // Marks the lookup of the name as done by hand, since the channel answers nothing by itself.
    friends->inviteLookup = false;
    click(right);  // "Accept request"
    EXPECT_EQ(lastRequest(), "ADD 55555555");
    answer("PILOT 12345678 Ann\nFRIEND 55555555 Bo online\n");
    EXPECT_EQ(friends->notice, "Friend added.");
    click({282, 309, 195, 48});  // Back to where the invite came from
    // The panel passed to openInvite is the one Back returns to, even after the request was sent.
    EXPECT_EQ(ui.state, FriendsPanel::AddFriend);
}

TEST_F(FriendsScreen, PlayMapAsksFirstWhileAMatchRuns) {
    const MapSpec map = test::generatedMap(8);
    const Rectangle play{184, 324, 180, 50};
    openSharedMap(ui, *friends, map);
    click(play, false);
    EXPECT_EQ(ui.state, FriendsPanel::None);
    EXPECT_EQ(ui.takeMapToPlay(), map);
    // Taking the map also clears it, so the same map cannot be started twice.
    EXPECT_FALSE(ui.takeMapToPlay());

    openSharedMap(ui, *friends, map);
    click(play, true);
    EXPECT_EQ(ui.state, FriendsPanel::ReplaceGame);
    // While the question is open no map is waiting, so the running match cannot be replaced before
    // the player agrees.
    EXPECT_FALSE(ui.mapToPlay);
    click({596, 324, 180, 50});  // Back to the map
    EXPECT_EQ(ui.state, FriendsPanel::SharedMap);
    click(play, true);
    // The confirming button covers the same place as Play map: the first press asks and this one
    // agrees.
    click(play, true);  // "Replace & play"
    EXPECT_EQ(ui.takeMapToPlay(), map);
}

TEST_F(FriendsScreen, DismissOnlyForAMapFromTheInboxAndSaveStoresIt) {
    const MapSpec map = test::generatedMap(12);
    const Rectangle dismiss{390, 392, 180, 44};
    openFriends(ui, *friends, std::nullopt, now);
    answer("PILOT 12345678 Ann\nMAP mail7 Bo " + map.code() + "\n");
    EXPECT_EQ(friends->badgeCount(), 1);
    click({646, 36, 148, 44});  // the Inbox tab
    EXPECT_EQ(ui.state, FriendsPanel::Inbox);
    click({596, 161, 198, 44});  // Open map
    EXPECT_EQ(ui.state, FriendsPanel::SharedMap);
    EXPECT_EQ(ui.shownMap, map);
    click({390, 324, 180, 50});  // Save map
    EXPECT_EQ(friends->notice, "Saved to My Maps.");
    EXPECT_TRUE(holdsSameMap(maps() / (mapFileName(map) + ".vndmap"), map));
    click(dismiss);
    EXPECT_EQ(lastRequest(), "DISMISS mail7");
    // The panel returns to the inbox at once, without waiting for the reply to the DISMISS.
    EXPECT_EQ(ui.state, FriendsPanel::Inbox);

    answer("PILOT 12345678 Ann\n");
    openSharedMap(ui, *friends, map);  // pasted or linked: nothing to dismiss
    click(dismiss);
    // The two are the opening list and the earlier DISMISS. The same spot does nothing for a map
    // that has no inbox entry.
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(ui.state, FriendsPanel::SharedMap);
    click({596, 324, 180, 50});
    EXPECT_EQ(ui.state, FriendsPanel::None);
}

TEST_F(FriendsScreen, KeysTypeUpperCaseUpToTheLimitAndSaveTheName) {
    openPilot(ui, *friends, now);
    answer("PILOT 12345678 ann\n");
    click({592, 119, 178, 48});  // Edit name
    EXPECT_EQ(ui.state, FriendsPanel::EditName);
    EXPECT_EQ(ui.entry, "ann");
    click({475, 413, 120, 48});  // Clear
    // Keys are 57 apart across and 53 down: B is the second key of the top row, the underscore the
    // eighth of the fourth.
    const Rectangle keyB{195 + 57, 180, 52, 48}, keyUnderscore{195 + 57 * 7, 180 + 53 * 3, 52, 48};
    for (int i = 0; i < 20; ++i) click(i % 2 == 0 ? keyB : keyUnderscore);
    // Twenty presses leave sixteen characters; the last four are refused. Delete then takes the
    // final underscore, leaving the fifteen that are sent.
    EXPECT_EQ(ui.entry, "B_B_B_B_B_B_B_B_");
    click({340, 413, 125, 48});  // Delete
    click({605, 413, 170, 48});  // Save name
    EXPECT_EQ(lastRequest(), "NAME B_B_B_B_B_B_B_B");
    EXPECT_EQ(ui.state, FriendsPanel::Pilot);
}

TEST_F(FriendsScreen, EightDigitsContinueToTheInvite) {
    openFriends(ui, *friends, std::nullopt, now);
    answer("PILOT 12345678 Ann\n");
    click({167, 96, 193, 44});  // Add friend
    click({494, 270, 279, 48});  // Enter friend code
    EXPECT_EQ(ui.state, FriendsPanel::EnterCode);
    const Rectangle continueButton{605, 413, 170, 48};
    // Five digits to a row: k from 0 to 4 gives 1 to 5, and 5 and 6 give 6 and 7 on the row below.
    // That is one digit short, so Continue must do nothing.
    for (int k = 0; k < 7; ++k) click({290 + 76 * float(k % 5), 180 + 53 * float(k / 5), 71, 48});
    click(continueButton);
    EXPECT_EQ(ui.state, FriendsPanel::EnterCode);
    // The fifth key of the second row supplies the eighth digit, and Continue now opens the
    // invite.
    click({290 + 76 * 4, 233, 71, 48});  // "0"
    EXPECT_EQ(ui.entry, "12345670");
    click(continueButton);
    EXPECT_EQ(ui.state, FriendsPanel::Invite);
    EXPECT_EQ(friends->inviteCode, "12345670");
    EXPECT_EQ(ui.inviteReturnState, FriendsPanel::AddFriend);
}

// Typing reaches the code and name panels as the keyboard queued it: every Backspace pressed
// between two frames erases, and characters the panel does not take are left out.
TEST_F(FriendsScreen, TypingKeepsEveryQueuedBackspaceAndOnlyTheCharactersAPanelTakes) {
    ui.state = FriendsPanel::EnterCode;
    ui.entry = "1234";
    // The letter is left out and 123456 remains. The Backspaces apply after the typed characters,
    // so three of them leave 123.
    typeFriendsText(ui, {{'5', 'x', '6'}, {3, false}});
    EXPECT_EQ(ui.entry, "123") << "three Backspaces after the digits";
    typeFriendsText(ui, {{'4', '5', '6', '7', '8', '9'}, {}});
    // Six digits are typed onto 123, but there is room for five, so the 9 is dropped.
    EXPECT_EQ(ui.entry, "12345678") << "eight digits at most";
    ui.state = FriendsPanel::Pilot;  // no text on this panel
    typeFriendsText(ui, {{'1'}, {2, false}});
    // Neither the typed digit nor the two Backspaces touch the entry on a panel without text.
    EXPECT_EQ(ui.entry, "12345678");
}

}  // namespace
}  // namespace vandrel

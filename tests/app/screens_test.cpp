/*
 * Checks which screen is shown for a given game state and who receives a press, without opening a
 * window. Tests set the state directly or click their way to it, then compare currentScreen and
 * the navigation flags. Anything open on top, such as the update dialog, Options or a friends
 * panel, must keep presses from what lies below. Others check what has to survive a screen change
 * or be dropped by it, when a held button stops stepping, and when the game counts as moving and
 * when as still.
 */
#include "app/screens.h"

#include <gtest/gtest.h>

#include "app/motion.h"
#include "menus/main_menu.h"
#include "menus/options_panel.h"
#include "menus/setup_layout.h"
#include "play/hud_layout.h"
#include "environment.h"
#include "menus/corner_buttons.h"
#include "screens_fixture.h"
#include "test_folder.h"

namespace vandrel {
namespace {

using test::centre;
using test::Screens;

// Walks through the main menu's buttons in a single game, returning to the menu after each, so a
// screen that does not close properly would upset the steps after it.
TEST(Screens, TheGameOpensOnTheMainMenuAndItsButtonsAct) {
    Screens s;
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    EXPECT_EQ(s.game.navigation.appScreen, AppScreen::MainMenu);
    s.click(main_menu::backToGame);  // not offered yet
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    s.click(main_menu::campaign);
    EXPECT_EQ(currentScreen(s.game), Screen::Campaign);
    EXPECT_EQ(s.game.campaign.page, CampaignPage::Difficulty);
    EXPECT_TRUE(cornerButtonsShown(s.game));
    s.click(Rectangle{390, 445, 180, 44});  // the difficulty step's "Back"
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    s.click(main_menu::online);
    EXPECT_EQ(currentScreen(s.game), Screen::Online);
    EXPECT_FALSE(cornerButtonsShown(s.game));
    s.click(Rectangle{280, 151, 400, 48});  // "Create private room": the room form
    EXPECT_EQ(currentScreen(s.game), Screen::CustomSetup);
    EXPECT_TRUE(shownSetup(s.game).roomMode);
    // Goes from the room form back to the online menu by hand, so that the menu's own Back button
    // can be pressed next.
    s.game.onlineUi.page = OnlinePage::Menu;
    s.click(Rectangle{383, 350, 194, 46});  // the online menu's "Back"
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    EXPECT_FALSE(s.game.navigation.optionsOpen);
    s.click(main_menu::customGame);
    EXPECT_EQ(currentScreen(s.game), Screen::CustomSetup);
    // Leaves the setup screen by hand; the press on Options needs the main menu in front.
    s.game.navigation.appScreen = AppScreen::MainMenu;
    s.click(main_menu::options);
    EXPECT_TRUE(s.game.navigation.optionsOpen);
    s.click(options_panel::doneAlone);
    EXPECT_FALSE(s.game.navigation.optionsOpen);
    s.click(main_menu::exit);
    EXPECT_TRUE(s.game.navigation.quitRequested);
}

TEST(Screens, MainMenuFromThePlayScreenKeepsTheMatchAndBackToGameResumesIt) {
    Screens s;
    s.play();
    // The tick and the selection are given values a new match would not be expected to have, so
    // finding them again proves that the old match was resumed and not replaced.
    s.game.match.state.tick = 60;
    s.game.playView.selection = {0};
    EXPECT_EQ(currentScreen(s.game), Screen::PlayScreen);
    s.click(hud::mainMenuButton);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    s.click(main_menu::backToGame);
    EXPECT_EQ(currentScreen(s.game), Screen::PlayScreen);
    EXPECT_EQ(s.game.match.state.tick, 60);
    EXPECT_EQ(s.game.playView.selection, std::vector<int32_t>{0});
    s.click(hud::optionsButton);
    EXPECT_TRUE(s.game.navigation.optionsOpen);
}

TEST(Screens, TheUpdateDialogTakesEveryClickBeforeAnythingElse) {
    Screens s;
    // A non-empty version is what brings the dialog up, and "Later" takes it down by emptying the
    // text.
    s.game.menus.pendingVersion = "0.31.0";
    const Rectangle elsewhere[] = {main_menu::customGame, main_menu::exit, main_menu::options,
                                   Rectangle{810, 10, 66, 52}};
    for (Rectangle r : elsewhere) s.click(r);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    EXPECT_FALSE(s.game.navigation.quitRequested);
    EXPECT_FALSE(s.game.navigation.optionsOpen);
    EXPECT_EQ(s.game.menus.pendingVersion, "0.31.0");
    s.click(Vector2{500, 320});  // "Later"
    EXPECT_TRUE(s.game.menus.pendingVersion.empty());
    // This same press was swallowed in the loop above; that it works now shows the dialog was what
    // stopped it.
    s.click(main_menu::customGame);
    EXPECT_EQ(currentScreen(s.game), Screen::CustomSetup);
}

TEST(Screens, TheOptionsPanelKeepsClicksFromTheScreenBelow) {
    Screens s;
    s.game.navigation.optionsOpen = true;
    EXPECT_FALSE(cornerButtonsShown(s.game));
    // One press falls inside the panel and one outside. Neither may reach the menu or close the
    // panel.
    s.click(main_menu::exit);        // inside the panel, on nothing of it
    s.click(main_menu::customGame);  // outside the panel
    EXPECT_FALSE(s.game.navigation.quitRequested);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    EXPECT_TRUE(s.game.navigation.optionsOpen);
}

TEST(Screens, CornerButtonsOnTheMenusAndOverASettledMatchOnly) {
    Screens s;
    EXPECT_TRUE(cornerButtonsShown(s.game));
    s.game.navigation.appScreen = AppScreen::GameSetup;
    EXPECT_TRUE(cornerButtonsShown(s.game));
    s.play();
    EXPECT_FALSE(cornerButtonsShown(s.game));
    s.game.match.state.localDefeated = true;
    EXPECT_TRUE(cornerButtonsShown(s.game));
    EXPECT_EQ(currentScreen(s.game), Screen::MatchEnd);
    // A notice puts the lost match back on the play screen, and the corner buttons go with it,
    // until the landing has faded.
    s.game.match.notices.push_back({});  // a landing still fading
    EXPECT_FALSE(cornerButtonsShown(s.game));
    EXPECT_EQ(currentScreen(s.game), Screen::PlayScreen);
}

TEST(Screens, AWonMatchCelebratesFirstThenOffersPlayAgain) {
    Screens s;
    s.play();
    s.game.match.state.gameOver = true;
    s.game.match.state.winner = 1;
    EXPECT_EQ(currentScreen(s.game), Screen::Celebration);
    EXPECT_FALSE(cornerButtonsShown(s.game));
    // The celebration has to be closed before the end screen appears; the win alone does not lead
    // there.
    s.click(hud::yayButton);
    EXPECT_EQ(currentScreen(s.game), Screen::MatchEnd);
    const SetupContext context = setupContext(s.game);
    EXPECT_TRUE(context.playAgain);
    EXPECT_TRUE(context.victory);
    // Compares addresses: the end screen must edit the replay setup itself, not a setup that
    // merely has the same values.
    EXPECT_EQ(&shownSetup(s.game), &s.game.menus.replaySetup);
    // Campaign levels and online matches end on screens of their own.
    s.game.match.isCampaign = true;
    EXPECT_EQ(currentScreen(s.game), Screen::Campaign);
}

// The selection, fleet share and path focus belong to the match they were chosen on.
TEST(Screens, PlayAgainStartsWithAPlayViewOfItsOwn) {
    Screens s;
    s.play();
    s.game.playView.selection = {0};
    // Each of the three values is moved away from what a new view holds (75 against 50 here), so
    // one carried over by mistake would show.
    s.game.playView.fleetPercent = 75;
    s.game.playView.pathFocusOn = true;
    s.game.match.state.gameOver = true;
    s.game.match.state.winner = 1;
    s.click(hud::yayButton);
    ASSERT_EQ(currentScreen(s.game), Screen::MatchEnd);
    // The button's place is taken from the layout for the current setup and context, so the press
    // follows it if the panel changes.
    s.click(setupLayout(shownSetup(s.game), setupContext(s.game)).primary);  // "Play again"
    ASSERT_EQ(currentScreen(s.game), Screen::PlayScreen);
    EXPECT_FALSE(s.game.match.state.gameOver);
    EXPECT_TRUE(s.game.playView.selection.empty());
    EXPECT_EQ(s.game.playView.fleetPercent, 50);
    EXPECT_FALSE(s.game.playView.pathFocusOn);
}

// Holds the plus button, interrupts it in one of several ways, then restores the conditions. An
// interrupted hold must be over for good, not merely paused.
TEST(Screens, AHeldPlanetButtonStepsUntilReleasedOrTheFocusGoes) {
    struct Case {
        const char* what;
        // A plain function pointer, so the cases' lambdas capture nothing and get the screens and
        // the frame time as arguments.
        void (*interrupt)(Screens&, FrameTime&);
    };
    const Case cases[] = {
        {"released", [](Screens& s, FrameTime&) { s.game.menus.pointerDown = false; }},
        {"focus lost", [](Screens&, FrameTime& t) { t.focused = false; }},
        {"a slow frame", [](Screens&, FrameTime& t) { t.elapsedMs = 1000; }},
        {"Options open", [](Screens& s, FrameTime&) { s.game.navigation.optionsOpen = true; }},
        {"main menu", [](Screens& s, FrameTime&) { s.game.navigation.appScreen = AppScreen::MainMenu; }},
    };
    for (const Case& c : cases) {
        Screens s;
        s.game.navigation.appScreen = AppScreen::GameSetup;
        const Vector2 plus{669, 282};
        routeEvent(s.game, {PointerEventType::Press, plus, 0}, 1000);
        // The press itself takes the first step, to 8, before any frame has run.
        EXPECT_EQ(s.game.menus.menuSetup.planetCount, 8) << c.what;
        // The frame comes 500 ms after the press, long enough for one repeat, which makes the
        // count 9.
        FrameTime t{1500, 16, true};
        stepScreens(s.game, t);
        EXPECT_EQ(s.game.menus.menuSetup.planetCount, 9) << c.what;
        t.nowMs = 1600;
        c.interrupt(s, t);
        stepScreens(s.game, t);
        // Everything the cases disturb is put back, and the next frame comes much later, at 3000.
        // A hold that was still alive would step again there, so a count that stays at 9 means it
        // was dropped.
        s.game.menus.pointerDown = true;
        s.game.navigation.appScreen = AppScreen::GameSetup;
        s.game.navigation.optionsOpen = false;
        stepScreens(s.game, {3000, 16, true});
        EXPECT_EQ(s.game.menus.menuSetup.planetCount, 9) << c.what;
        EXPECT_FALSE(s.game.menus.setupUi.hold.holding) << c.what;
    }
}

TEST(Motion, ANotFocusedMatchOrCelebrationIsStill) {
    Screens s;
    s.play(MatchMode::RealTime);
    EXPECT_TRUE(somethingMoves(s.game, true));
    EXPECT_FALSE(somethingMoves(s.game, false));
    // Options affects the two differently: the running match stops under the panel, while the
    // celebration further down goes on.
    s.game.navigation.optionsOpen = true;  // the clock stops under the Options panel
    EXPECT_FALSE(somethingMoves(s.game, true));
    s.game.navigation.optionsOpen = false;
    s.game.match.paused = true;
    EXPECT_FALSE(somethingMoves(s.game, true));

    s.game.match.paused = false;
    s.game.match.state.gameOver = true;
    s.game.match.state.winner = 1;
    EXPECT_TRUE(somethingMoves(s.game, true));  // the celebration runs
    EXPECT_FALSE(somethingMoves(s.game, false));
    s.game.navigation.optionsOpen = true;  // on under the Options panel
    EXPECT_TRUE(somethingMoves(s.game, true));
    s.game.navigation.optionsOpen = false;
    // Puts the celebration past its moving part; it still counts as open but no longer needs
    // frames.
    s.game.match.celebration.time = 5;
    EXPECT_FALSE(somethingMoves(s.game, true));

    Screens menu;  // the menus wait for events
    EXPECT_FALSE(somethingMoves(menu.game, true));
    // A held button must count as movement, because its repeats come from frames and no new event
    // would arrive while it is held.
    menu.game.menus.setupUi.hold.holding = true;
    EXPECT_TRUE(somethingMoves(menu.game, true));
}

}  // namespace
}  // namespace vandrel

namespace vandrel {
namespace {

// The link is held back in two stages, first by the running match and then by Options, and is
// taken up once both are out of the way.
TEST(Screens, AHandedOverLinkWaitsForTheRunningMatchToEnd) {
    test::Screens screens;
    Game& game = screens.game;
    screens.play();
    game.pendingIntent.friendCode = "12345678";
    EXPECT_FALSE(showPendingIntent(game));
    EXPECT_EQ(game.friendsUi.state, FriendsPanel::None);
    game.match.state.gameOver = true;
    game.match.notices.clear();
    game.navigation.optionsOpen = true;
    EXPECT_FALSE(showPendingIntent(game));
    game.navigation.optionsOpen = false;
    EXPECT_TRUE(showPendingIntent(game));
    EXPECT_EQ(game.friendsUi.state, FriendsPanel::Invite);
    EXPECT_EQ(game.friends.inviteCode, "12345678");
    // Showing the link uses it up, so that it is not shown again on a later call.
    EXPECT_TRUE(game.pendingIntent.empty());
}

TEST(Screens, TheCornerButtonsOpenTheFriendsScreenWhichTakesTheClicks) {
    test::ScopedEnvironment environment;  // opening a panel makes the pilot key
    const std::filesystem::path folder = test::freshTestFolder("vandrel-friends-screens");
    environment.set("LOCALAPPDATA", folder.string());
    test::Screens screens;
    Game& game = screens.game;
    std::vector<std::string> sent;
    // Notes each request and returns a pending result with no answer in it, so the panels open
    // without a connection and the requests can be counted.
    game.friends.start = [&](std::string request) {
        sent.push_back(std::move(request));
        return PendingResult<FriendsChannelReply>();
    };
    screens.click(corner_buttons::pilot);
    EXPECT_EQ(game.friendsUi.state, FriendsPanel::Pilot);
    // The press misses the panel's buttons and falls where the menu has one; the unchanged screen
    // shows that it did not pass through.
    screens.click(main_menu::customGame);  // under the panel: nothing happens there
    EXPECT_EQ(game.navigation.appScreen, AppScreen::MainMenu);
    screens.click(Rectangle{611, 440, 183, 48});  // Done
    EXPECT_EQ(game.friendsUi.state, FriendsPanel::None);
    screens.click(corner_buttons::friends);
    EXPECT_EQ(game.friendsUi.state, FriendsPanel::Friends);
    // One request for the pilot panel and one for the friends panel; closing with Done and the
    // press beside the buttons must not add any.
    EXPECT_EQ(sent.size(), 2u);  // each panel asks for the list
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandrel

/*
 * Works out, from the page each feature keeps, which one screen is up and which overlays lie over
 * it. No answer is stored here, so each holds only until a page or the match changes.
 * currentScreen goes by precedence, the first test that passes winning; the overlay stack and the
 * button questions build on it or repeat its tests. The functions only read the game.
 */
#include "app/navigation.h"

#include "app/game.h"
#include "play/celebration.h"
#include "play/play_screen.h"

namespace vandrel {

namespace {

// A custom match that is over for the player offers "Play again?"; campaign levels and online
// matches end on their own screens.
bool endOfMatchShown(const Match& match) {
    return matchSettled(match) && !match.isCampaign && !match.serverDriven();
}

bool replaysOpen(const Game& game) { return game.replays.page != ReplaysPage::Closed; }

// The online play screen, unless the room's match is on the play screen: it is shown until the
// match starts, and again once a finished match has settled.
bool onlineScreenShown(const Game& game) {
    const OnlineClient& online = game.online;
    switch (game.onlineUi.page) {
    case OnlinePage::None:
    // RoomSetup counts as not shown because currentScreen has already taken it as the set-up
    // screen.
    case OnlinePage::RoomSetup: return false;
    case OnlinePage::Menu:
    case OnlinePage::QuickMatchMode:
    case OnlinePage::RoomCode: return true;
    case OnlinePage::Room: break;
    }
    // The room panel stays up while the client has no match, or while game.match is still one the
    // server does not drive.
    if (!online.inMatch() || !game.match.serverDriven()) return true;
    // A finished room alone is not enough: while the last turn is still resolving, the play screen
    // stays up so that turn can be seen to its end.
    return online.status == RoomStatus::Finished && matchSettled(game.match) && !turnResolving(game.match);
}

}  // namespace

Screen currentScreen(const Game& game) {
    const Match& match = game.match;
    // Order matters, because an open page wins over the app screen beneath it. With appScreen at
    // Playing and the replays page open the answer is Replays; closing that page lets the later
    // tests decide again.
    if (celebrationDue(match, game.navigation.appScreen)) return Screen::Celebration;
    if (replaysOpen(game)) return Screen::Replays;
    if (game.onlineUi.page == OnlinePage::RoomSetup) return Screen::CustomSetup;
    if (onlineScreenShown(game)) return Screen::Online;
    if (campaignScreenShown(game.campaign, match, game.navigation.appScreen)) return Screen::Campaign;
    switch (game.navigation.appScreen) {
    case AppScreen::MainMenu: return Screen::MainMenu;
    case AppScreen::GameSetup: return Screen::CustomSetup;
    case AppScreen::Playing: break;
    }
    return endOfMatchShown(match) ? Screen::MatchEnd : Screen::PlayScreen;
}

const char* screenName(Screen screen) {
    switch (screen) {
    case Screen::Celebration: return "Celebration";
    case Screen::Replays: return "Replays";
    case Screen::CustomSetup: return "CustomSetup";
    case Screen::MainMenu: return "MainMenu";
    case Screen::Campaign: return "Campaign";
    case Screen::PlayScreen: return "PlayScreen";
    case Screen::MatchEnd: return "MatchEnd";
    case Screen::Online: return "Online";
    }
    return "";
}

const char* overlayName(Overlay overlay) {
    switch (overlay) {
    case Overlay::UpdateDialog: return "UpdateDialog";
    case Overlay::FriendsPanel: return "FriendsPanel";
    case Overlay::FriendsNotice: return "FriendsNotice";
    case Overlay::CornerButtons: return "CornerButtons";
    case Overlay::EndOfMatchButton: return "EndOfMatchButton";
    case Overlay::Options: return "Options";
    }
    return "";
}

// Walks only the layers that were pushed. The unused slots are zero, which is UpdateDialog, so
// searching the whole array would find a dialog nobody pushed.
bool OverlayStack::holds(Overlay overlay) const {
    for (Overlay layer : *this)
        if (layer == overlay) return true;
    return false;
}

// The order of the pushes is the front-to-back order. push does not check for room: the friends
// panel excludes the notice and Options excludes the corner buttons, so at most four of the six
// slots fill.
OverlayStack overlaysNow(const Game& game) {
    OverlayStack stack;
    if (!game.menus.pendingVersion.empty()) stack.push(Overlay::UpdateDialog);
    // The replays screen keeps the pointer to itself: nothing else is shown over it.
    const bool replays = currentScreen(game) == Screen::Replays;
    if (game.friendsUi.state != FriendsPanel::None) {
        if (!replays) stack.push(Overlay::FriendsPanel);
    } else if (game.friends.toastShown(game.lastFrameMs)) {
        stack.push(Overlay::FriendsNotice);
    }
    if (cornerButtonsShown(game)) stack.push(Overlay::CornerButtons);
    if (endOfMatchButtonNow(game)) stack.push(Overlay::EndOfMatchButton);
    if (game.navigation.optionsOpen && !replays) stack.push(Overlay::Options);
    return stack;
}

bool overlayTakesAllPresses(const OverlayStack& stack) {
    return stack.holds(Overlay::UpdateDialog) || stack.holds(Overlay::FriendsPanel) || stack.holds(Overlay::Options);
}

bool setupOnScreen(const Game& game) {
    const Screen screen = currentScreen(game);
    return screen == Screen::CustomSetup || screen == Screen::MatchEnd;
}

bool cornerButtonsShown(const Game& game) {
    const Match& match = game.match;
    const AppScreen appScreen = game.navigation.appScreen;
    if (celebrationDue(match, appScreen) || game.navigation.optionsOpen || replaysOpen(game)) return false;
    if (game.onlineUi.page != OnlinePage::None) return false;
    return appScreen != AppScreen::Playing || game.campaign.page != CampaignPage::None || matchSettled(match);
}

std::optional<Rectangle> endOfMatchButtonNow(const Game& game) {
    const Match& match = game.match;
    const Screen screen = currentScreen(game);
    // A finished online match is under the room panel, on the online screen; a finished
    // campaign level under its result panel, the campaign screen with no page open.
    const bool finishedRoom = screen == Screen::Online && match.serverDriven() && game.online.status == RoomStatus::Finished;
    // An open campaign page over a campaign match passes this test too; overlayOpen below reports
    // that page to endOfMatchButton.
    const bool campaignResult = screen == Screen::Campaign && match.isCampaign;
    if (screen != Screen::MatchEnd && screen != Screen::PlayScreen && !finishedRoom && !campaignResult)
        return std::nullopt;
    const MenusUi& menus = game.menus;
    EndOfMatchView view;
    view.overlayOpen = game.navigation.optionsOpen || menus.setupUi.myMapsOpen || menus.setupUi.difficultyListOpen ||
                       game.campaign.page != CampaignPage::None;
    view.canResume = match.canResume;
    view.playing = game.navigation.appScreen == AppScreen::Playing;
    view.noticesLeft = !match.notices.empty();
    view.online = match.serverDriven();
    view.onlineFinished = finishedRoom;
    view.campaign = match.isCampaign;
    // A beaten player is done even while gameOver is still false.
    view.endedForPlayer = match.state.gameOver || match.state.localDefeated;
    view.playAgainHasMap = menus.replaySetup.chosenMap.has_value();
    return endOfMatchButton(view);
}

bool matchRunning(const Game& game) {
    return game.navigation.appScreen == AppScreen::Playing && !matchSettled(game.match);
}

// Of the online pages only the room counts; the menu, mode, code and set-up pages do not hold the
// friends screen back.
bool friendsWouldCover(const Game& game) {
    return celebrationDue(game.match, game.navigation.appScreen) || replaysOpen(game) || game.navigation.optionsOpen ||
           game.onlineUi.page == OnlinePage::Room;
}

}  // namespace vandrel

#include "app/screens.h"

#include <raylib.h>

#include "friends/friends_screen.h"
#include "menus/corner_buttons.h"
#include "menus/main_menu.h"
#include "menus/online_ui.h"
#include "menus/options_panel.h"
#include "menus/replays_ui.h"
#include "menus/update_dialog.h"
#include "menus/widgets.h"
#include "play/celebration.h"
#include "play/galaxy_draw.h"
#include "play/play_screen.h"

namespace vandrel {

namespace {

// A custom match that is over for the player offers "Play again?"; campaign levels and online
// matches end on their own screens.
bool endOfMatchShown(const Match& match) {
    return matchSettled(match) && !match.isCampaign && !match.serverDriven();
}

// The device's pilot name for the lobby, as the friends service last heard it from the server.
std::string pilotName(const Game& game) { return game.friends.pilotName; }

// The online play screen, unless the room's match is on the play screen: it is shown until the
// match starts, and again once a finished match has settled.
bool onlineScreenShown(const Game& game) {
    const OnlineClient& online = game.online;
    if (online.screen == 1 || online.screen == 3 || online.screen == 4) return true;
    if (online.screen != 5) return false;
    if (!online.inMatch() || !game.match.serverDriven()) return true;
    return online.status == "finished" && matchSettled(game.match) && !turnResolving(game.match);
}

void startMatch(Game& game, const CustomSetup& setup) {
    const CustomSetup chosen = setup;  // the set-up may be the replay set-up it overwrites
    game.match = startCustomMatch(chosen, game.menus.replaySetup);
    endPointerDrags(game.pointer);
}

void applyMainMenuChoice(Game& game, MainMenuChoice choice) {
    Match& match = game.match;
    switch (choice) {
    case MainMenuChoice::CustomGame: match.appScreen = AppScreen::GameSetup; break;
    case MainMenuChoice::Campaign: game.campaign.step = 1; break;
    case MainMenuChoice::Online: game.online.screen = 1; break;
    case MainMenuChoice::Replays: openReplayList(game.menus.replays); break;
    case MainMenuChoice::Options: game.menus.optionsOpen = true; break;
    case MainMenuChoice::BackToGame: match.appScreen = AppScreen::Playing; break;
    case MainMenuChoice::Exit: match.quitRequested = true; break;
    case MainMenuChoice::None: break;
    }
}

void applySetupClick(Game& game, const SetupClick& click) {
    Match& match = game.match;
    switch (click.action) {
    case SetupAction::StartMatch: startMatch(game, shownSetup(game)); break;
    case SetupAction::Back: match.appScreen = AppScreen::MainMenu; break;
    case SetupAction::Quit:  // "No" in "Play again?" ends the program
        match.appScreen = AppScreen::MainMenu;
        match.quitRequested = true;
        break;
    case SetupAction::CreateRoom: createRoom(game.online, game.menus.roomSetup, pilotName(game)); break;
    case SetupAction::LeaveRoomForm: game.online.screen = 1; break;
    case SetupAction::ShareMap: {
        std::optional<MapSpec> map = click.shareMap ? click.shareMap : match.map;
        if (map) game.friends.openFriends(std::move(map), game.lastFrameMs);
        break;
    }
    case SetupAction::None: break;
    }
}

// What the friends screen is told about the rest of the game.
FriendsView friendsView(const Game& game, Vector2 pointer) {
    const Match& match = game.match;
    FriendsView view;
    view.pointer = pointer;
    view.nowMs = game.lastFrameMs;
    view.matchInProgress = match.canResume && !(match.state.gameOver || match.state.localDefeated);
    return view;
}

void pressScreen(Game& game, Vector2 point, int64_t nowMs) {
    Match& match = game.match;
    switch (currentScreen(game)) {
    case Screen::Online:
        if (clickOnline(game.online, pilotName(game), point) == OnlineAction::Left && match.serverDriven()) {
            match = makeBackgroundMatch();
            endPointerDrags(game.pointer);
        }
        break;
    case Screen::Celebration: pressCelebration(match, point); break;
    case Screen::Replays: clickReplays(game.menus.replays, match, runningOnlineMatch(game), point); break;
    case Screen::MainMenu: applyMainMenuChoice(game, clickMainMenu(point, match.canResume)); break;
    case Screen::Campaign: clickCampaign(game.campaign, match, point); break;
    case Screen::CustomSetup:
    case Screen::MatchEnd:
        applySetupClick(game, clickSetup(shownSetup(game), game.menus.setupUi, setupContext(game), point, nowMs));
        break;
    case Screen::PlayScreen:
        if (routePointerEvent(match, game.view, game.pointer, game.settings, {PointerEventType::Press, point, 0}))
            game.menus.optionsOpen = true;
        break;
    }
}

// A press goes to the first taker: the update dialog takes all of them while it is up, the
// friends screen all of them while it is open, then the end-of-match button, the corner
// buttons those on them, the Options panel all the others while it is open.
void press(Game& game, Vector2 point, int64_t nowMs) {
    MenusUi& menus = game.menus;
    if (!menus.pendingVersion.empty()) {
        if (clickUpdateDialog(menus.pendingVersion, point)) OpenURL(downloadsPageUrl().c_str());
        return;
    }
    if (currentScreen(game) == Screen::Replays) {
        pressScreen(game, point, nowMs);
        return;
    }
    FriendsUi& friends = game.friends;
    if (friends.state != kPanelNone) {
        clickFriends(friends, friendsView(game, point));
        endPointerDrags(game.pointer);
        return;
    }
    if (const std::optional<Rectangle> endButton = endOfMatchButtonNow(game); endButton && hit(point, *endButton)) {
        if (game.match.replaySaved) openReplayList(menus.replays);
        else openNameDialog(menus.replays, game.match, game.match.serverDriven(), runningOnlineMatch(game));
        endPointerDrags(game.pointer);
        return;
    }
    if (cornerButtonsShown(game)) {
        switch (clickCornerButtons(point)) {
        case CornerButton::Friends: friends.openFriends(std::nullopt, nowMs); return;
        case CornerButton::Pilot: friends.openPilot(nowMs); return;
        case CornerButton::None: break;
        }
    }
    if (menus.optionsOpen) {
        clickOptions({game.settings, game.match, game.view, menus}, point);
        if (std::optional<MapSpec> share = std::move(menus.mapToShare)) {
            menus.mapToShare.reset();
            friends.openFriends(std::move(share), nowMs);
        }
        return;
    }
    pressScreen(game, point, nowMs);
}

void drawPlayScreen(Game& game) {
    game.frame.clear();
    drawGalaxyBackground(game.view);
    buildPlayScreen(game.frame, game.match, game.view, game.settings, game.pointer, game.pointerPosition);
    submitDrawList(game.frame, game.letterbox);
}

// The set-up panel (or My Maps) through the frame's letterbox.
void drawSetupPanel(Game& game) {
    game.frame.clear();
    buildSetup(game.frame, shownSetup(game), game.menus.setupUi, setupContext(game), game.pointerPosition);
    submitDrawList(game.frame, game.letterbox);
}

void drawCurrentScreen(Game& game) {
    const Vector2 pointer = game.pointerPosition;
    switch (currentScreen(game)) {
    case Screen::Replays:
        drawReplays(game.menus.replays, game.frame, game.letterbox, game.settings, pointer);
        break;
    case Screen::Celebration:
        game.frame.clear();
        buildCelebration(game.frame, game.match, game.victoryPicture, pointer);
        submitDrawList(game.frame, game.letterbox);
        break;
    case Screen::MainMenu: drawMainMenu(game.galaxyIcon, game.match.canResume, pointer); break;
    case Screen::CustomSetup:
        starfield(0, 540);
        drawSetupPanel(game);
        break;
    case Screen::Campaign:
        drawPlayScreen(game);
        drawCampaign(game.campaign, game.match, pointer);
        break;
    case Screen::PlayScreen: drawPlayScreen(game); break;
    case Screen::Online: {
        const Match& match = game.match;
        if (match.serverDriven())
            drawPlayScreen(game);
        else
            starfield(0, 540);
        drawOnline(game.online, match.state.gameOver && match.state.winner == 1, pointer);
        break;
    }
    case Screen::MatchEnd:
        drawPlayScreen(game);
        dim(0.83f);
        drawSetupPanel(game);
        break;
    }
}

}  // namespace

Screen currentScreen(const Game& game) {
    const Match& match = game.match;
    if (celebrationDue(match)) return Screen::Celebration;
    if (game.menus.replays.replayStep != 0) return Screen::Replays;
    if (game.online.screen == 2) return Screen::CustomSetup;
    if (onlineScreenShown(game)) return Screen::Online;
    if (campaignScreenShown(game.campaign, match)) return Screen::Campaign;
    switch (match.appScreen) {
    case AppScreen::MainMenu: return Screen::MainMenu;
    case AppScreen::GameSetup: return Screen::CustomSetup;
    case AppScreen::Playing: break;
    }
    return endOfMatchShown(match) ? Screen::MatchEnd : Screen::PlayScreen;
}

CustomSetup& shownSetup(Game& game) {
    if (game.online.screen == 2) return game.menus.roomSetup;
    return game.match.appScreen == AppScreen::Playing ? game.menus.replaySetup : game.menus.menuSetup;
}

SetupContext setupContext(const Game& game) {
    const Match& match = game.match;
    SetupContext context;
    context.playAgain = currentScreen(game) == Screen::MatchEnd;
    context.victory = match.state.gameOver && match.state.winner == 1;
    context.finishedMatchHasMap = match.map.has_value();
    return context;
}

int32_t runningOnlineMatch(const Game& game) { return game.match.serverDriven() ? game.online.matchNumber : 0; }

std::optional<Rectangle> endOfMatchButtonNow(const Game& game) {
    const Match& match = game.match;
    const Screen screen = currentScreen(game);
    // A finished online match is under the room panel, on the online screen; a finished
    // campaign level under its result panel, the campaign screen with no step open.
    const bool finishedRoom = screen == Screen::Online && match.serverDriven() && game.online.status == "finished";
    const bool campaignResult = screen == Screen::Campaign && match.isCampaign;
    if (screen != Screen::MatchEnd && screen != Screen::PlayScreen && !finishedRoom && !campaignResult)
        return std::nullopt;
    const MenusUi& menus = game.menus;
    EndOfMatchView view;
    view.overlayOpen = menus.optionsOpen || menus.setupUi.myMapsOpen || menus.setupUi.difficultyListOpen ||
                       game.campaign.step != 0;
    view.canResume = match.canResume;
    view.playing = match.appScreen == AppScreen::Playing;
    view.noticesLeft = !match.notices.empty();
    view.online = match.serverDriven();
    view.onlineFinished = finishedRoom;
    view.campaign = match.isCampaign;
    view.endedForPlayer = match.state.gameOver || match.state.localDefeated;
    view.playAgainHasMap = menus.replaySetup.chosenMap.has_value();
    return endOfMatchButton(view);
}

bool matchRunning(const Game& game) {
    return game.match.appScreen == AppScreen::Playing && !matchSettled(game.match);
}

bool friendsWouldCover(const Game& game) {
    return celebrationDue(game.match) || game.menus.replays.replayStep != 0 || game.menus.optionsOpen ||
           game.online.screen == 5;
}

bool showPendingIntent(Game& game) {
    if (game.pendingIntent.empty() || matchRunning(game) || friendsWouldCover(game)) return false;
    const LaunchIntent intent = std::move(game.pendingIntent);
    game.pendingIntent = {};
    if (intent.map) game.friends.openSharedMap(*intent.map);
    else game.friends.openInvite(intent.friendCode, kPanelNone);
    return true;
}

bool setupOnScreen(const Game& game) {
    const Screen screen = currentScreen(game);
    return screen == Screen::CustomSetup || screen == Screen::MatchEnd;
}

bool cornerButtonsShown(const Game& game) {
    const Match& match = game.match;
    if (celebrationDue(match) || game.menus.optionsOpen || game.menus.replays.replayStep != 0) return false;
    if (game.online.screen != 0) return false;
    return match.appScreen != AppScreen::Playing || game.campaign.step != 0 || matchSettled(match);
}

void routeEvent(Game& game, const PointerEvent& event, int64_t nowMs) {
    MenusUi& menus = game.menus;
    if (event.type == PointerEventType::Press) {
        menus.pointerDown = true;
        press(game, event.position, nowMs);
        return;
    }
    if (event.type == PointerEventType::Release || event.type == PointerEventType::Cancel) menus.pointerDown = false;
    // Drags belong to the screen under the overlays; an overlay ends them.
    if (!menus.pendingVersion.empty() || menus.optionsOpen || game.friends.state != kPanelNone) {
        endPointerDrags(game.pointer);
        menus.setupUi.densityDragging = false;
        return;
    }
    const Screen screen = currentScreen(game);
    if (screen == Screen::Replays) dragReplays(menus.replays, event);
    if (screen == Screen::Campaign) dragCampaign(game.campaign, event);
    if (screen == Screen::PlayScreen) routePointerEvent(game.match, game.view, game.pointer, game.settings, event);
    if (screen == Screen::CustomSetup || screen == Screen::MatchEnd) dragSetup(shownSetup(game), menus.setupUi, event);
}

void stepScreens(Game& game, const FrameTime& time) {
    const MenusUi& menus = game.menus;
    const bool mayGoOn = setupOnScreen(game) && !menus.optionsOpen && !menus.setupUi.myMapsOpen && time.focused &&
                         time.elapsedMs <= 999 && menus.pointerDown;
    holdStep(shownSetup(game), game.menus.setupUi, time.nowMs, mayGoOn);
}

void drawScreens(Game& game) {
    const Vector2 pointer = game.pointerPosition;
    const MenusUi& menus = game.menus;
    drawCurrentScreen(game);
    if (const std::optional<Rectangle> endButton = endOfMatchButtonNow(game))
        drawEndOfMatchButton(*endButton, game.match.replaySaved, pointer);
    if (menus.optionsOpen) drawOptions(game.settings, game.match, menus.settingSaveFailed, pointer);
    if (cornerButtonsShown(game)) drawCornerButtons(pointer, game.friends.badgeCount(), game.friends.pilotName);
    if (game.friends.state != kPanelNone) drawFriends(game.friends, friendsView(game, pointer));
    else if (game.friends.toastShown(game.lastFrameMs)) drawFriendsNotice(game.friends.toast);
    if (!menus.pendingVersion.empty()) drawUpdateDialog(menus.pendingVersion, pointer);
}

}  // namespace vandrel

/*
 * Routes pointer events to the overlays or the current screen and draws both, with all state kept
 * in the one Game. The current screen and the overlay stack are derived again for each event and
 * each drawing, so changing a page, a flag or the match is all it takes to switch. Overlays and
 * several panels run the same function for both jobs, and the PanelPass tells it whether it is
 * pressing or drawing. Presses try the overlays from the front, while drawing paints them from the
 * back over the finished screen.
 */
#include "app/screens.h"

#include <raylib.h>

#include "app/online_step.h"
#include "friends/friends_screen.h"
#include "menus/corner_buttons.h"
#include "menus/main_menu.h"
#include "online/ui/online_ui.h"
#include "menus/options_panel.h"
#include "replay/ui/replays_ui.h"
#include "menus/update_dialog.h"
#include "ui/list_widgets.h"
#include "ui/panel_pass.h"
#include "play/celebration.h"
#include "play/galaxy_draw.h"
#include "play/play_screen.h"

namespace vandrel {

namespace {

// The device's pilot name for the lobby, as the friends service last heard it from the server.
std::string pilotName(const Game& game) { return game.friends.pilotName; }

// Replaces the match and drops the play view and drags, which referred to the old one. On "Play
// again" `setup` is game.menus.replaySetup itself, the same record passed as the second argument
// below, hence the copy.
void startMatch(Game& game, const CustomSetup& setup) {
    const CustomSetup chosen = setup;  // the set-up may be the replay set-up it overwrites
    game.match = startCustomMatch(chosen, game.menus.replaySetup, game.navigation.appScreen);
    game.playView = {};
    endPointerDrags(game.pointer);
}

// Only CustomGame and BackToGame change appScreen; the other choices set a page or a flag or open
// a list beside it. BackToGame leaves the match untouched, so it goes on where it stood.
void applyMainMenuChoice(Game& game, MainMenuChoice choice) {
    AppScreen& appScreen = game.navigation.appScreen;
    switch (choice) {
    case MainMenuChoice::CustomGame: appScreen = AppScreen::GameSetup; break;
    case MainMenuChoice::Campaign: game.campaign.page = CampaignPage::Difficulty; break;
    case MainMenuChoice::Online: game.onlineUi.page = OnlinePage::Menu; break;
    case MainMenuChoice::Replays: openReplayList(game.replays); break;
    case MainMenuChoice::Options: game.navigation.optionsOpen = true; break;
    case MainMenuChoice::BackToGame: appScreen = AppScreen::Playing; break;
    case MainMenuChoice::Exit: game.navigation.quitRequested = true; break;
    case MainMenuChoice::None: break;
    }
}

// Carries out what clickSetup reported. StartMatch plays the record shown at this moment, which
// shownSetup picks again.
void applySetupClick(Game& game, const SetupClick& click) {
    Match& match = game.match;
    switch (click.action) {
    case SetupAction::StartMatch: startMatch(game, shownSetup(game)); break;
    case SetupAction::Back: game.navigation.appScreen = AppScreen::MainMenu; break;
    case SetupAction::Quit:  // "No" in "Play again?" ends the program
        game.navigation.appScreen = AppScreen::MainMenu;
        game.navigation.quitRequested = true;
        break;
    case SetupAction::CreateRoom: createRoom(game.onlineUi, game.online, game.menus.roomSetup, pilotName(game)); break;
    case SetupAction::LeaveRoomForm: game.onlineUi.page = OnlinePage::Menu; break;
    // The map that came with the click wins over the map of the match; with neither, nothing
    // opens.
    case SetupAction::ShareMap: {
        std::optional<MapSpec> map = click.shareMap ? click.shareMap : match.map;
        if (map) openFriends(game.friendsUi, game.friends, std::move(map), game.lastFrameMs);
        break;
    }
    case SetupAction::None: break;
    }
}

// The finished online match on screen was won by seat 1.
bool onlineVictory(const Match& match) { return match.state.gameOver && match.state.winner == 1; }

// What the friends screen is told about the rest of the game.
FriendsView friendsView(const Game& game, Vector2 pointer) {
    const Match& match = game.match;
    FriendsView view;
    view.pointer = pointer;
    view.nowMs = game.lastFrameMs;
    // A match the local player has already lost counts as not in progress, even while other seats
    // fight on.
    view.matchInProgress = match.canResume && !(match.state.gameOver || match.state.localDefeated);
    return view;
}

// Handles a press no overlay took. The screen is looked up once, so a press that changes it is
// handled wholly by the old screen and the new one gets the next event.
void pressScreen(Game& game, Vector2 point, int64_t nowMs) {
    Match& match = game.match;
    switch (currentScreen(game)) {
    case Screen::Online: {
        PanelPass pass = PanelPass::pressing(point);
        // Leaving a room discards the match only if it is server-driven: a background match takes
        // its place and the main menu comes up. A local match stays as it is.
        if (onlinePanel(pass, game.onlineUi, game.online, pilotName(game), onlineVictory(match)) == OnlineAction::Left &&
            match.serverDriven()) {
            match = makeBackgroundMatch();
            game.navigation.appScreen = AppScreen::MainMenu;
            game.playView = {};
            endPointerDrags(game.pointer);
        }
        break;
    }
    case Screen::Celebration: pressCelebration(match.celebration, point); break;
    case Screen::Replays: {
        PanelPass pass = PanelPass::pressing(point);
        replaysPanel(pass, game.replays, match, runningOnlineMatch(game));
        break;
    }
    case Screen::MainMenu: applyMainMenuChoice(game, clickMainMenu(point, match.canResume)); break;
    case Screen::Campaign: clickCampaign(game.campaign, game.records, match, game.navigation.appScreen, point); break;
    case Screen::CustomSetup:
    case Screen::MatchEnd:
        applySetupClick(game, clickSetup(shownSetup(game), game.menus.setupUi, setupContext(game), point, nowMs));
        break;
    case Screen::PlayScreen:
        switch (routePointerEvent(match, game.playView, game.view, game.pointer, game.settings,
                                  {PointerEventType::Press, point, 0})) {
        case HudPressResult::OpenOptions: game.navigation.optionsOpen = true; break;
        case HudPressResult::OpenMainMenu: openMainMenu(game.navigation.appScreen); break;
        case HudPressResult::NotTaken:
        case HudPressResult::Taken: break;
        }
        // The exchange comes first, so followClient sees the client as it stands after this press.
        exchangeOnlineLink(game);
        followClient(game.onlineUi, game.online);  // "Leave room"
        break;
    }
}

// One overlay, drawn or answering a press; true when it takes the press.
bool overlayPanel(Game& game, Overlay overlay, PanelPass& pass, int64_t nowMs) {
    // In a drawing pass the result is ignored. The update dialog, the friends panel and Options
    // return `pressing`, so they swallow even a press that hits none of their buttons; the notice
    // handles a press but still lets it through to the layers below.
    MenusUi& menus = game.menus;
    FriendsService& friends = game.friends;
    FriendsUi& friendsUi = game.friendsUi;
    const bool pressing = !pass.isDrawing();
    switch (overlay) {
    case Overlay::UpdateDialog:
        if (updateDialog(pass, menus.pendingVersion)) OpenURL(downloadsPageUrl().c_str());
        return pressing;
    case Overlay::FriendsPanel:
        friendsPanel(pass, friendsUi, friends, friendsView(game, pass.point));
        // A drag begun on the screen beneath must not go on once the panel has taken a press.
        if (pressing) endPointerDrags(game.pointer);
        return pressing;
    case Overlay::FriendsNotice: friendsNotice(pass, friends.toast); return false;
    case Overlay::CornerButtons:
        switch (cornerButtons(pass, friends.badgeCount(), friends.pilotName)) {
        case CornerButton::Friends: openFriends(friendsUi, friends, std::nullopt, nowMs); return true;
        case CornerButton::Pilot: openPilot(friendsUi, friends, nowMs); return true;
        case CornerButton::None: return false;
        }
        return false;
    case Overlay::EndOfMatchButton: {
        // The rectangle is empty when the match on screen shows no such button, and the press then
        // passes on. A saved replay leads to the list, an unsaved one to the name dialog.
        const std::optional<Rectangle> endButton = endOfMatchButtonNow(game);
        if (!endButton || !endOfMatchButtonPanel(pass, *endButton, game.match.replaySaved)) return false;
        if (game.match.replaySaved) openReplayList(game.replays);
        else openNameDialog(game.replays, game.match, game.match.serverDriven(), runningOnlineMatch(game));
        endPointerDrags(game.pointer);
        return true;
    }
    case Overlay::Options:
        if (optionsPanel(pass, {game.settings, game.match, game.playView, game.view, menus, game.navigation.appScreen}))
            game.navigation.optionsOpen = false;
        // Moving from an optional leaves it holding a moved-from value, not empty. Without the
        // reset the next pass through Options would open the friends screen again with that
        // leftover map.
        if (std::optional<MapSpec> share = std::move(menus.mapToShare)) {
            menus.mapToShare.reset();
            openFriends(friendsUi, friends, std::move(share), nowMs);
        }
        return pressing;
    }
    return false;
}

// A press goes to the overlays front to back until one takes it, then to the current screen.
void press(Game& game, Vector2 point, int64_t nowMs) {
    // The loop returns as soon as an overlay takes the press, so it doesn't matter that this press
    // may have changed which overlays are up.
    for (Overlay overlay : overlaysNow(game)) {
        PanelPass pass = PanelPass::pressing(point);
        if (overlayPanel(game, overlay, pass, nowMs)) return;
    }
    pressScreen(game, point, nowMs);
}

// Clears the shared frame list, fills it and submits it. A caller that draws a panel on top must
// clear the list again, or the play screen would be submitted a second time with the panel.
void drawPlayScreen(Game& game) {
    game.frame.clear();
    buildGalaxyBackground(game.frame, game.view);
    buildPlayScreen(game.frame, game.match, game.playView, game.view, game.settings, game.pointer,
                    game.pointerPosition);
    submitDrawList(game.frame, game.letterbox);
}

// The set-up panel (or My Maps) over a starfield, or over the finished match dimmed.
void drawSetupPanel(Game& game, bool overMatch) {
    // With `overMatch` the play screen must have been submitted already: this list holds only the
    // dimming layer and the panel, which go over that picture.
    game.frame.clear();
    if (overMatch) listDim(game.frame, 0.83f);
    else listStarfield(game.frame, 0, 540);
    buildSetup(game.frame, shownSetup(game), game.menus.setupUi, setupContext(game), game.pointerPosition);
    submitDrawList(game.frame, game.letterbox);
}

// Each layer is a submission of its own, so the order of the calls is the stacking order. The
// campaign page and a settled custom match put the play screen down first and their panel second.
void drawCurrentScreen(Game& game) {
    const Vector2 pointer = game.pointerPosition;
    switch (currentScreen(game)) {
    case Screen::Replays:
        drawReplays(game.replays, game.match, runningOnlineMatch(game), game.frame, game.settings, pointer);
        submitDrawList(game.frame, game.letterbox);
        break;
    case Screen::Celebration:
        game.frame.clear();
        buildCelebration(game.frame, game.match.celebration, game.victoryPicture, pointer);
        submitDrawList(game.frame, game.letterbox);
        break;
    case Screen::MainMenu: {
        game.frame.clear();
        PanelPass pass = PanelPass::drawing(game.frame, pointer);
        mainMenu(pass, game.galaxyIcon, game.match.canResume);
        submitDrawList(game.frame, game.letterbox);
        break;
    }
    case Screen::CustomSetup: drawSetupPanel(game, false); break;
    case Screen::Campaign: {
        drawPlayScreen(game);
        game.frame.clear();
        PanelPass pass = PanelPass::drawing(game.frame, pointer);
        campaignPanel(pass, game.campaign, game.records, game.match, game.navigation.appScreen);
        submitDrawList(game.frame, game.letterbox);
        break;
    }
    case Screen::PlayScreen: drawPlayScreen(game); break;
    case Screen::Online: {
        const Match& match = game.match;
        // A server-driven match stays visible behind the online panel; without one a starfield
        // fills the background instead.
        if (match.serverDriven()) drawPlayScreen(game);
        game.frame.clear();
        if (!match.serverDriven()) listStarfield(game.frame, 0, 540);
        PanelPass pass = PanelPass::drawing(game.frame, pointer);
        onlinePanel(pass, game.onlineUi, game.online, pilotName(game), onlineVictory(match));
        submitDrawList(game.frame, game.letterbox);
        break;
    }
    case Screen::MatchEnd:
        drawPlayScreen(game);
        drawSetupPanel(game, true);
        break;
    }
}

}  // namespace

// Returns a reference, so clicks, drags and held buttons edit the stored record directly. The room
// form is tested first and wins even while appScreen is Playing; otherwise Playing means the "Play
// again?" record and other screens use the menu's.
CustomSetup& shownSetup(Game& game) {
    if (game.onlineUi.page == OnlinePage::RoomSetup) return game.menus.roomSetup;
    return game.navigation.appScreen == AppScreen::Playing ? game.menus.replaySetup : game.menus.menuSetup;
}

SetupContext setupContext(const Game& game) {
    const Match& match = game.match;
    SetupContext context;
    context.playAgain = currentScreen(game) == Screen::MatchEnd;
    // The winner counts only once the game is over, and seat 1 is the local player's side here.
    context.victory = match.state.gameOver && match.state.winner == 1;
    context.finishedMatchHasMap = match.map.has_value();
    return context;
}

// The client's match number is used only while the match on screen is server-driven, so it is
// never credited to a local match.
int32_t runningOnlineMatch(const Game& game) { return game.match.serverDriven() ? game.online.matchNumber : 0; }

// While something is in the way the intent stays pending and a later call can show it. If it
// carries both a map and a friend code, the map wins.
bool showPendingIntent(Game& game) {
    if (game.pendingIntent.empty() || matchRunning(game) || friendsWouldCover(game)) return false;
    const LaunchIntent intent = std::move(game.pendingIntent);
    // A moved-from intent need not be empty, so it is reset explicitly; otherwise it could be
    // shown again.
    game.pendingIntent = {};
    if (intent.map) openSharedMap(game.friendsUi, game.friends, *intent.map);
    else openInvite(game.friendsUi, game.friends, intent.friendCode, FriendsPanel::None);
    return true;
}

void routeEvent(Game& game, const PointerEvent& event, int64_t nowMs) {
    MenusUi& menus = game.menus;
    if (event.type == PointerEventType::Press) {
        menus.pointerDown = true;
        // Noted before the press, so the play view is cleared only by the press that raised the
        // flag, not by later ones while it is still pending.
        const bool newMatchBefore = game.match.viewResetPending;
        press(game, event.position, nowMs);
        exchangeOnlineLink(game);
        // A press that put a new match up (a campaign level, "Play again", leaving a room)
        // leaves nothing of the old one's play view for this frame's picture.
        if (game.match.viewResetPending && !newMatchBefore) game.playView = {};
        return;
    }
    // This comes before the overlay check, so a release over an overlay still ends a held button.
    if (event.type == PointerEventType::Release || event.type == PointerEventType::Cancel) menus.pointerDown = false;
    // Drags belong to the screen under the overlays; an overlay that takes every press ends them.
    if (overlayTakesAllPresses(overlaysNow(game))) {
        endPointerDrags(game.pointer);
        // The density drag is kept in the set-up panel's own state, which endPointerDrags is not
        // given.
        menus.setupUi.densityDragging = false;
        return;
    }
    const Screen screen = currentScreen(game);
    if (screen == Screen::Replays) dragReplays(game.replays, event);
    if (screen == Screen::Campaign) dragCampaign(game.campaign, game.records, event);
    if (screen == Screen::PlayScreen)
        routePointerEvent(game.match, game.playView, game.view, game.pointer, game.settings, event);
    if (screen == Screen::CustomSetup || screen == Screen::MatchEnd) dragSetup(shownSetup(game), menus.setupUi, event);
    exchangeOnlineLink(game);  // a tap on the galaxy may have sent a fleet
}

void stepScreens(Game& game, const FrameTime& time) {
    const MenusUi& menus = game.menus;
    // A frame of 999 ms still lets the hold go on, one of 1000 ms does not. holdStep is called
    // either way, so it also learns when the hold may not continue.
    const bool mayGoOn = setupOnScreen(game) && !game.navigation.optionsOpen && !menus.setupUi.myMapsOpen && time.focused &&
                         time.elapsedMs <= 999 && menus.pointerDown;
    holdStep(shownSetup(game), game.menus.setupUi, time.nowMs, mayGoOn);
}

void drawScreens(Game& game) {
    drawCurrentScreen(game);
    const OverlayStack overlays = overlaysNow(game);
    game.frame.clear();
    PanelPass pass = PanelPass::drawing(game.frame, game.pointerPosition);
    // Layer 0 is the front one, the first to be offered a press, so it is drawn last: three
    // overlays go 2, 1, 0. The index is signed so that an empty stack starts at -1 and skips the
    // loop.
    for (int32_t i = overlays.count - 1; i >= 0; --i) overlayPanel(game, overlays.layers[size_t(i)], pass, game.lastFrameMs);
    submitDrawList(game.frame, game.letterbox);
}

}  // namespace vandrel

#include "app/run_loop.h"

#include <GLFW/glfw3.h>
#include <raylib.h>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/frame_timing.h"
#include "app/game.h"
#include "app/graphics_log.h"
#include "app/idle_wait.h"
#include "app/input_hook.h"
#include "app/motion.h"
#include "app/online_step.h"
#include "online/ui/online_ui.h"
#include "app/screens.h"
#include "app/startup_log.h"
#include "app/startup_phases.h"
#include "app/test_autoplay.h"
#include "app/test_captions.h"
#include "app/test_map.h"
#include "friends/friends_screen.h"
#include "ai/rival_ai.h"
#include "ui/palette.h"
#include "platform/clock.h"
#include "platform/own_folder.h"
#include "platform/termination.h"
#include "storage/data_folder.h"
#include "storage/pilot_profile.h"
#include "play/auto_orders.h"
#include "play/celebration.h"
#include "play/match_clock.h"
#include "play/panel_placement.h"
#include "play/play_screen.h"

namespace vandrel {

namespace {

// A picture shipped beside the program; a missing file leaves the texture empty.
Texture2D loadPicture(const char* name) {
    std::filesystem::path path = ownFolder() / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    // raylib opens files by narrow names: a folder whose name the system's narrow form cannot
    // hold (Windows) leaves the picture out rather than ending the program.
    std::string narrow;
    try {
        narrow = path.string();
    } catch (const std::exception&) {
        return {};
    }
    Texture2D texture = LoadTexture(narrow.c_str());
    if (texture.id != 0) SetTextureFilter(texture, TEXTURE_FILTER_BILINEAR);
    return texture;
}

void unloadPicture(Texture2D& texture) {
    if (texture.id != 0) UnloadTexture(texture);
    texture = {};
}

// --- Start-up and shut-down.

bool openWindow() {
    SetTraceLogCallback(graphicsLogCallback);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT);
    InitWindow(960, 540, "Vandrel");
    if (!IsWindowReady()) return false;
    markStartupPhase("window and graphics context");
    SetWindowMinSize(640, 360);
    if (!IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) ToggleBorderlessWindowed();
    ClearWindowState(FLAG_WINDOW_TOPMOST);
    // Closing is the window's business; Escape is left to the screens.
    SetExitKey(KEY_NULL);
    installTerminationHandlers();
    markStartupPhase("window state");
    return true;
}

void installWindowHooks() {
    if (!installInputHook(glfwGetCurrentContext()))
        logLine("Windows input hook unavailable, using frame-based mouse input.");
    registerReceiver();  // another instance may hold it; this one then receives no links
}

// A map from the launch input or the friends screen is played with its own mode and
// difficulty; the set-up screens then offer that map again.
void playMap(Game& game, const MapSpec& map) {
    game.match = Match(map);
    game.playView = {};
    game.navigation.appScreen = AppScreen::Playing;
    game.match.canResume = true;
    chooseMap(game.menus.menuSetup, map);
    game.menus.replaySetup = game.menus.menuSetup;
    endPointerDrags(game.pointer);
}

// The program opens on the main menu over the background match; a map link or map file given
// on the command line is shown on the shared-map panel, a friend link as its invite.
void openFirstScreen(Game& game, const LaunchIntent& intent) {
    if (const std::optional<MapSpec> map = testMap()) playMap(game, *map);
    if (intent.map) game.pendingIntent = intent;
    if (!intent.friendCode.empty()) openInvite(game.friendsUi, game.friends, intent.friendCode, FriendsPanel::None);
}

void createGame(Game& game, const LaunchIntent& intent) {
    installRivalAi();
    game.settings = loadSettings();
    game.view.floating = game.settings.fleetFloating;
    game.galaxyIcon = loadPicture("galaxy-icon.png");
    if (PilotProfile::makeKeyOwnerOnly())
        logLine("pilot.key could be read by other users: it is now readable by its owner only.");
    game.friends.pilotKey = PilotProfile::loadKey(false);
    removeStaleSaveTemporaries();  // what saves killed in an earlier run left behind
    openFirstScreen(game, intent);
    game.records = RecordsService::create();
    game.lastFrameMs = monotonicMilliseconds();
}

void shutDown(Game& game) {
    game.presence.sayGoodbye();
    unregisterReceiver();
    unloadPicture(game.galaxyIcon);
    unloadPicture(game.victoryPicture);
    removeInputHook();
    CloseWindow();
}

// --- The steps of one frame, in their order.

void fitCanvas(Game& game) { game.letterbox = letterboxFor(float(GetScreenWidth()), float(GetScreenHeight())); }

FrameTime readClock(Game& game) {
    FrameTime time;
    time.nowMs = monotonicMilliseconds();
    time.elapsedMs = time.nowMs - game.lastFrameMs;
    game.lastFrameMs = time.nowMs;
    return time;
}

// The key the friends service holds: read at start-up, or made once friends first needed it.
void greetServer(Game& game, const FrameTime& time) { game.presence.update(time.nowMs, game.friends.pilotKey); }

// A reply that arrived may change what the campaign screens show: draw this frame.
void pollRecordsService(Game& game, const FrameTime& time) {
    CampaignScreen& campaign = game.campaign;
    if (game.records.pollRecords(time.nowMs, recordsScreensOpen(campaign))) game.drawNext = true;
}

void readFocus(FrameTime& time) { time.focused = IsWindowFocused(); }

// The panels change with every reply, and the toast must also leave the screen in time, so
// those frames are always drawn.
void updateFriends(Game& game, const FrameTime& time) {
    FriendsService& friends = game.friends;
    updateFriends(game.friendsUi, friends, time.nowMs, time.focused && !matchRunning(game) && !friendsWouldCover(game));
    typeFriends(game.friendsUi);
    const bool toastGone = !friends.toast.empty() && !friends.toastShown(time.nowMs);
    if (toastGone) friends.toast.clear();
    if (game.friendsUi.state != FriendsPanel::None || !friends.toast.empty() || toastGone) game.drawNext = true;
}

void raiseWindow() {
    if (IsWindowMinimized()) RestoreWindow();
    SetWindowFocused();
}

// Links handed over by other instances are answered at once; the friend or map they name is
// shown once no match or other screen is in the way.
void takeLaunchIntents(Game& game) {
    if (serveHandOffs()) {
        raiseWindow();
        game.drawNext = true;
    }
    if (game.pendingIntent.empty()) game.pendingIntent = takeIntent();
    if (showPendingIntent(game)) game.drawNext = true;
}

void playFriendsMap(Game& game) {
    std::optional<MapSpec> map = game.friendsUi.takeMapToPlay();
    if (!map) return;
    if (game.onlineUi.page != OnlinePage::None) leaveOnline(game.onlineUi, game.online);
    game.navigation.optionsOpen = false;
    game.menus.setupUi.myMapsOpen = false;
    game.campaign.page = CampaignPage::None;
    playMap(game, *map);
}

void updateOnline(Game& game, const FrameTime& time) { updateOnlineMatch(game, time.nowMs); }

// The room-code entry reads the keyboard while nothing lies over it.
void typeRoomCode(Game& game) {
    if (game.onlineUi.page == OnlinePage::RoomCode && !game.navigation.optionsOpen) typeOnline(game.onlineUi, game.online, {});
}

// The replays screen reads the name being typed, and its player runs on while the window keeps
// its focus (a frame of a second or more moves nothing there either).
void updateReplaysScreen(Game& game, const FrameTime& time) {
    ReplaysScreen& replays = game.replays;
    typeReplays(replays, game.match, runningOnlineMatch(game));
    updateReplays(replays, time.focused && game.focusedBefore ? time.elapsedMs : 0);
}

void advanceMatchClock(Game& game, const FrameTime& time) {
    if (matchClockRuns(clockConditions(game, time))) updateMatch(game.match, time.elapsedMs);
}

void runAutomaticOrdersStep(Game& game) {
    const Match& match = game.match;
    if (match.canResume && game.navigation.appScreen == AppScreen::Playing && !match.onlineCommitted())
        runAutomaticOrders(game.match);
    exchangeOnlineLink(game);
}

// A test may let the AI play seat 1 (VANDREL_TEST_AUTOPLAY).
void autoplayStep(Game& game) {
    if (const std::optional<Difficulty> level = autoplayLevel())
        autoplaySeatOne(game.match, game.navigation.appScreen, *level);
}

void reportWonCampaignLevel(Game& game) { reportWonLevel(game.campaign, game.records, game.match); }

void advanceVictoryCelebration(Game& game, const FrameTime& time) {
    if (!celebrationDue(game.match, game.navigation.appScreen)) return;
    if (!game.victoryPictureLoaded) {
        game.victoryPicture = loadPicture("victory-homecoming.png");
        game.victoryPictureLoaded = true;
    }
    if (frameTimeCounts(clockConditions(game, time))) advanceCelebration(game.match.celebration, time.elapsedMs);
}

void rememberFocus(Game& game, const FrameTime& time) { game.focusedBefore = time.focused; }

void followPointer(Game& game) {
    Match& match = game.match;
    Vector2 windowPointer = GetTouchPointCount() > 0 ? GetTouchPosition(0) : GetMousePosition();
    game.pointerPosition = game.letterbox.toCanvas(windowPointer);
    if (settleSelection(match, game.playView, game.view.floating)) placeFloatingPanel(match, game.playView, game.view);
    if (match.viewResetPending) {
        match.viewResetPending = false;
        game.view.reset(match.state.planets, match.state.fields);
        game.playView = {};
        endPointerDrags(game.pointer);
    }
}

// The events the window input hook queued, or the frame-based ones without it.
void deliverPointerEvents(Game& game, const FrameTime& time) {
    if (inputHookInstalled()) {
        const float width = float(GetScreenWidth()), height = float(GetScreenHeight());
        while (std::optional<PointerEvent> event = takeInputEvent()) {
            event->position = game.letterbox.toCanvas({event->position.x * width, event->position.y * height});
            routeEvent(game, *event, time.nowMs);
        }
    } else {
        FrameMouse mouse;
        mouse.position = game.pointerPosition;
        mouse.pressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
        mouse.down = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
        mouse.wheel = GetMouseWheelMove();
        for (const PointerEvent& event : frameBasedEvents(game.pointer, mouse)) routeEvent(game, event, time.nowMs);
    }
    if (!time.focused) endPointerDrags(game.pointer);
}

// A newer version is announced only over the main menu of a fresh run or a settled match,
// with no set-up screen and no drag in the way.
bool updateNoticeMayShow(const Game& game) {
    const Screen screen = currentScreen(game);
    const bool freshMenu = screen == Screen::MainMenu && !game.match.canResume;
    const bool settled = (screen == Screen::MatchEnd || screen == Screen::PlayScreen) && matchSettled(game.match);
    return (freshMenu || settled) && game.onlineUi.page == OnlinePage::None && !setupOnScreen(game) && !game.pointer.active() &&
           game.friendsUi.state == FriendsPanel::None &&
           !game.menus.setupUi.densityDragging;
}

void offerUpdateNotice(Game& game, const FrameTime& time) {
    if (!time.focused || !game.menus.pendingVersion.empty()) return;
    std::string version = game.presence.takeUpdateNotice(updateNoticeMayShow(game));
    if (!version.empty()) game.menus.pendingVersion = std::move(version);
}

// Draws, unless no window event arrived, nothing moved and the screen is the one the last
// picture showed: the window shows this frame already, and redrawing it only burns time. A
// screen changed by a step rather than an event (a friend's map started from its panel) must
// still be drawn, or the window goes on showing the old one until the pointer moves.
void draw(Game& game) {
    const uint64_t events = windowEventCount();
    const Screen screen = currentScreen(game);
    game.drawn = game.drawNext || events != game.drawnEvents || screen != game.drawnScreen;
    if (!game.drawn) return;
    game.drawnEvents = events;
    game.drawnScreen = screen;
    BeginDrawing();
    ClearBackground(palette::background);
    BeginMode2D(game.letterbox.camera());
    beginCaptions();
    drawScreens(game);
    EndMode2D();
}

void runFrame(Game& game) {
    fitCanvas(game);
    FrameTime time = readClock(game);
    greetServer(game, time);
    pollRecordsService(game, time);
    readFocus(time);
    updateFriends(game, time);
    takeLaunchIntents(game);
    playFriendsMap(game);
    updateOnline(game, time);
    typeRoomCode(game);
    updateReplaysScreen(game, time);
    advanceMatchClock(game, time);
    runAutomaticOrdersStep(game);
    autoplayStep(game);
    reportWonCampaignLevel(game);
    advanceVictoryCelebration(game, time);
    rememberFocus(game, time);
    followPointer(game);
    deliverPointerEvents(game, time);
    stepScreens(game, time);
    offerUpdateNotice(game, time);
    draw(game);
}

int idleWaitFor(const Game& game) {
    IdleState idle;
    // A map chosen on the friends panel starts on the next frame, not after an idle wait.
    idle.somethingMoves = somethingMoves(game, IsWindowFocused()) || game.friendsUi.mapToPlay.has_value();
    idle.onReplayScreen = game.replays.page != ReplaysPage::Closed;
    idle.friendsOpen = game.friendsUi.state != FriendsPanel::None;
    idle.inOnlineRoom = inOnlineRoom(game);
    return idleWaitMilliseconds(idle);
}

}  // namespace

int runLoop(const LaunchIntent& intent) {
    if (!openWindow()) return fatalError("The game could not open its window.");
    installWindowHooks();
    SetTargetFPS(60);
    markStartupPhase("window hooks");
    {
        Game game;
        markStartupPhase("background match and services");
        createGame(game, intent);
        markStartupPhase("settings, pictures and records");
        bool firstFrame = true;
        while (true) {
            runFrame(game);
            markFrameDrawn();
            const int wait = firstFrame ? 0 : idleWaitFor(game);
            showFrame(game.drawn);
            // Once the window shows the frame: a test reading the captions then sees it too.
            if (game.drawn) writeCaptions(game, game.captionsWritten);
            finishFrame(firstFrame, wait);
            // Frames may be left undrawn only when the hook sees every window event and the
            // frame control lets the loop skip a swap.
            game.drawNext = wait == 0 || !inputHookInstalled() || !VANDREL_RAYLIB_CUSTOM_FRAMES;
            if (firstFrame) {
                logFirstFrameShown();
                SetTraceLogCallback(nullptr);
                firstFrame = false;
            }
            if (game.navigation.quitRequested || WindowShouldClose() || terminationRequested()) break;
        }
        shutDown(game);
    }
    return 0;
}

}  // namespace vandrel

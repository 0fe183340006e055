#include "app/run_loop.h"

#include <GLFW/glfw3.h>
#include <raylib.h>

#include <filesystem>
#include <system_error>

#include "app/frame_timing.h"
#include "app/graphics_log.h"
#include "app/idle_wait.h"
#include "app/input_hook.h"
#include "app/startup_log.h"
#include "ai/rival_ai.h"
#include "menus/palette.h"
#include "platform/clock.h"
#include "platform/own_folder.h"
#include "platform/termination.h"
#include "play/effects.h"
#include "play/galaxy_view.h"
#include "play/letterbox.h"
#include "play/match.h"
#include "play/match_clock.h"
#include "play/auto_orders.h"
#include "play/celebration.h"
#include "play/draw_list.h"
#include "play/galaxy_draw.h"
#include "play/play_screen.h"
#include "play/order_input.h"
#include "play/panel_placement.h"
#include "storage/settings.h"

namespace vandrel {

namespace {

// A picture shipped beside the program; a missing file leaves the texture empty.
Texture2D loadPicture(const char* name) {
    std::filesystem::path path = ownFolder() / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    Texture2D texture = LoadTexture(path.string().c_str());
    if (texture.id != 0) SetTextureFilter(texture, TEXTURE_FILTER_BILINEAR);
    return texture;
}

void unloadPicture(Texture2D& texture) {
    if (texture.id != 0) UnloadTexture(texture);
    texture = {};
}

// Everything the run loop owns for the whole run, besides the window.
struct Game {
    Match match = makeBackgroundMatch();
    GalaxyView view;
    Texture2D galaxyIcon = {};
    Letterbox letterbox;
    int64_t lastFrameMs = 0;
    bool focusedBefore = false;
    PlaySettings settings;
    PointerState pointer;
    Vector2 pointerPosition = {};  // canvas units
    Texture2D victoryPicture = {};
    bool victoryPictureLoaded = false;  // tried once, from the first victory on
    DrawList frame;                     // the play screen's picture of this frame
    bool drawNext = true;               // the next frame must be drawn whatever arrives
    bool drawn = false;                 // this frame was drawn
    uint64_t drawnEvents = 0;           // window events seen when the last picture was drawn
};

// The match the program opens on: the map of its launch link, played with the map's own mode
// and difficulty, or else the background match.
Match openingMatch(const std::optional<MapSpec>& linkedMap) {
    if (!linkedMap) return playableBackgroundMatch();
    Match match(*linkedMap);
    match.appScreen = AppScreen::Playing;
    match.canResume = true;
    return match;
}

// Step 15: the queued pointer events, or the frame-based ones without the hook.
void deliverPointerEvents(Game& game, bool focused) {
    Match& match = game.match;
    auto route = [&](const PointerEvent& event) {
        if (celebrationDue(match)) {
            if (event.type == PointerEventType::Press) pressCelebration(match, event.position);
        } else if (match.appScreen == AppScreen::Playing) {
            routePointerEvent(match, game.view, game.pointer, game.settings, event);
        }
    };
    if (inputHookInstalled()) {
        const float width = float(GetScreenWidth()), height = float(GetScreenHeight());
        while (std::optional<PointerEvent> event = takeInputEvent()) {
            event->position = game.letterbox.toCanvas({event->position.x * width, event->position.y * height});
            route(*event);
        }
    } else {
        FrameMouse mouse;
        mouse.position = game.pointerPosition;
        mouse.pressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
        mouse.down = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
        mouse.wheel = GetMouseWheelMove();
        for (const PointerEvent& event : frameBasedEvents(game.pointer, mouse)) route(event);
    }
    if (!focused) endPointerDrags(game.pointer);
}

void drawCurrentScreen(Game& game) {
    // Screens are chosen here, first match first: the victory celebration, the replay player,
    // the set-up screens, the online screens, a campaign menu page, and then by appScreen the
    // main menu, the match set-up or the play screen with the end-of-match screen over it.
    // Until the others exist, the celebration or the play screen is shown.
    Match& match = game.match;
    game.frame.clear();
    if (celebrationDue(match)) {
        buildCelebration(game.frame, match, game.victoryPicture, game.pointerPosition);
    } else {
        drawGalaxyBackground(game.view);
        buildPlayScreen(game.frame, match, game.view, game.settings, game.pointer, game.pointerPosition);
    }
    submitDrawList(game.frame, game.letterbox);
}

void runFrame(Game& game) {
    // 1. Letterbox from the window size.
    game.letterbox = letterboxFor(float(GetScreenWidth()), float(GetScreenHeight()));

    // 2. The monotonic clock.
    int64_t now = monotonicMilliseconds();
    int64_t elapsed = now - game.lastFrameMs;
    game.lastFrameMs = now;

    // 3. Presence client, then records service.

    // 4. Focus.
    bool focused = IsWindowFocused();

    // 5. Friends service.
    // 6. Launch intents.
    // 7. A map received from a friend.
    // 8. Online client.
    // 9. Room-code keyboard entry; replays screen and player.
    // 10. Match clock.
    Match& match = game.match;
    ClockConditions clock;
    clock.focused = focused;
    clock.focusedBefore = game.focusedBefore;
    clock.screen = match.appScreen;
    clock.paused = match.paused;
    clock.elapsedMs = elapsed;
    if (matchClockRuns(clock)) updateMatch(match, elapsed);
    game.focusedBefore = focused;

    // 11. Automatic orders.
    if (match.canResume && match.appScreen == AppScreen::Playing) runAutomaticOrders(match);
    // 12. A won campaign level.
    // 13. Victory celebration.
    if (celebrationDue(match)) {
        if (!game.victoryPictureLoaded) {
            game.victoryPicture = loadPicture("victory-homecoming.png");
            game.victoryPictureLoaded = true;
        }
        if (matchClockRuns(clock)) advanceCelebration(match, elapsed);
    }

    // 14. Pointer and selection.
    Vector2 windowPointer = GetTouchPointCount() > 0 ? GetTouchPosition(0) : GetMousePosition();
    game.pointerPosition = game.letterbox.toCanvas(windowPointer);
    if (settleSelection(match, game.view.floating)) placeFloatingPanel(match, game.view);
    if (match.viewResetPending) {
        match.viewResetPending = false;
        game.view.reset(match.state.planets, match.state.fields);
        endPointerDrags(game.pointer);
    }

    // 15. Queued pointer events to the input router.
    deliverPointerEvents(game, focused);
    // 16. Per-frame screen work that depends on the pointer; update notice.

    // 17. Draw, unless no window event arrived and nothing moved since the last picture was
    // drawn: the window shows this frame already, and redrawing it only burns time.
    const uint64_t events = windowEventCount();
    game.drawn = game.drawNext || events != game.drawnEvents;
    if (!game.drawn) return;
    game.drawnEvents = events;
    BeginDrawing();
    ClearBackground(palette::background);
    BeginMode2D(game.letterbox.camera());
    drawCurrentScreen(game);
    // Overlays: corner buttons, friends screen or notice, update message.
    EndMode2D();
}

int idleWaitFor(const Game& game) {
    IdleState idle;
    bool celebrating = celebrationDue(game.match) && game.match.victoryTime < kVictorySeconds;
    idle.somethingMoves = matchIsMoving(game.match) || game.pointer.active() || celebrating;
    return idleWaitMilliseconds(idle);
}

}  // namespace

int runLoop(const std::optional<MapSpec>& linkedMap) {
    SetTraceLogCallback(graphicsLogCallback);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT);
    InitWindow(960, 540, "Vandrel");
    if (!IsWindowReady()) return fatalError("The game could not open its window.");
    SetWindowMinSize(640, 360);
    if (!IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) ToggleBorderlessWindowed();
    ClearWindowState(FLAG_WINDOW_TOPMOST);
    // Closing is the window's business; Escape is left to the screens.
    SetExitKey(KEY_NULL);
    installTerminationHandlers();
    if (!installInputHook(glfwGetCurrentContext()))
        logLine("Windows input hook unavailable, using frame-based mouse input.");
    // The receiver of launch intents from other instances goes here.
    installRivalAi();
    SetTargetFPS(60);

    {
        // Until the main menu exists, the opening match is played on the play screen.
        Game game;
        game.match = openingMatch(linkedMap);
        game.view.floating = game.settings.fleetFloating;
        game.galaxyIcon = loadPicture("galaxy-icon.png");
        // The user-interface state, the online, presence and friends clients go here.
        game.lastFrameMs = monotonicMilliseconds();

        bool firstFrame = true;
        while (true) {
            runFrame(game);
            const int wait = firstFrame ? 0 : idleWaitFor(game);
            finishFrame(firstFrame, game.drawn, wait);
            // Frames may be left undrawn only when the hook sees every window event and the
            // frame control lets the loop skip a swap.
            game.drawNext = wait == 0 || !inputHookInstalled() || !VANDREL_RAYLIB_CUSTOM_FRAMES;
            if (firstFrame) {
                logFirstFrameShown();
                SetTraceLogCallback(nullptr);
                firstFrame = false;
            }
            if (game.match.quitRequested || WindowShouldClose() || terminationRequested()) break;
        }

        // The presence goodbye and the online client's last request go here.
        unloadPicture(game.galaxyIcon);
        unloadPicture(game.victoryPicture);
        removeInputHook();
        CloseWindow();
    }
    return 0;
}

}  // namespace vandrel

// The floor under the game's start-up: the same window requests as the game (resizable, 4x
// multisampling, 960 x 540, then borderless over the monitor) and two frames cleared to the
// background colour, with nothing of the game. What this costs is the platform's and the
// graphics driver's own share of the start-up. With VANDREL_TEST_STARTUP_TIMES set it logs the
// same phase lines as the game for the steps it shares with it; with the argument
// "--no-multisampling" it leaves out the 4x multisampling request, to show what that costs.
#include <raylib.h>

#include <cstring>

#include "app/startup_log.h"
#include "app/startup_phases.h"

namespace {

void clearedFrame() {
    BeginDrawing();
    ClearBackground(Color{8, 16, 29, 255});
    vandrel::markFrameDrawn();
    EndDrawing();
#if VANDREL_RAYLIB_CUSTOM_FRAMES
    SwapScreenBuffer();
    PollInputEvents();
#endif
    vandrel::markFrameShown();
}

}  // namespace

int main(int argc, char** argv) {
    vandrel::startStartupClock();
    const bool multisampling = !(argc == 2 && std::strcmp(argv[1], "--no-multisampling") == 0);
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(multisampling ? FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT : FLAG_WINDOW_RESIZABLE);
    InitWindow(960, 540, "Vandrel");
    if (!IsWindowReady()) return 1;
    vandrel::markStartupPhase("window and graphics context");
    SetWindowMinSize(640, 360);
    if (!IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) ToggleBorderlessWindowed();
    ClearWindowState(FLAG_WINDOW_TOPMOST);
    vandrel::markStartupPhase("window state");
    clearedFrame();
    vandrel::logLine("First frame displayed.");
    // The second frame is the first at the window's final size, as in the game.
    clearedFrame();
    while (!WindowShouldClose()) WaitTime(0.01);
    CloseWindow();
    return 0;
}

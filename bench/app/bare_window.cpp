// The floor under the game's start-up: the same window requests as the game (resizable, 4x
// multisampling, 960 x 540, then borderless over the monitor) and one frame cleared to the
// background colour, with nothing of the game. What this costs is the platform's and the
// graphics driver's own share of the start-up.
#include <raylib.h>

#include <cstdio>

int main() {
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT);
    InitWindow(960, 540, "Vandrel");
    if (!IsWindowReady()) return 1;
    SetWindowMinSize(640, 360);
    if (!IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) ToggleBorderlessWindowed();
    ClearWindowState(FLAG_WINDOW_TOPMOST);
    BeginDrawing();
    ClearBackground(Color{8, 16, 29, 255});
    EndDrawing();
#if VANDREL_RAYLIB_CUSTOM_FRAMES
    SwapScreenBuffer();
    PollInputEvents();
#endif
    std::puts("First frame displayed.");
    std::fflush(stdout);
    while (!WindowShouldClose()) WaitTime(0.01);
    CloseWindow();
    return 0;
}

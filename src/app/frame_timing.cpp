#include "app/frame_timing.h"

#include <GLFW/glfw3.h>
#include <raylib.h>

#include <chrono>
#include <thread>

#include "app/startup_phases.h"

namespace vandrel {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameTime = std::chrono::microseconds(1'000'000 / 60);

Clock::time_point frameStart = Clock::now();

}  // namespace

void showFrame(bool drawn) {
#if VANDREL_RAYLIB_CUSTOM_FRAMES
    if (drawn) {
        EndDrawing();
        SwapScreenBuffer();
    }
#else
    // This raylib swaps, paces and polls in EndDrawing itself, so every frame is drawn.
    (void)drawn;
    EndDrawing();
#endif
}

void finishFrame(bool firstFrame, int waitMilliseconds) {
#if VANDREL_RAYLIB_CUSTOM_FRAMES
    if (!firstFrame) std::this_thread::sleep_until(frameStart + kFrameTime);
    PollInputEvents();
#endif
    markFrameShown();
    // The wait comes after the poll: events it takes in are recorded as this frame's new
    // input, which a poll after it would have discarded as already seen.
    if (!firstFrame && waitMilliseconds > 0) glfwWaitEventsTimeout(waitMilliseconds / 1000.0);
    frameStart = Clock::now();
}

}  // namespace vandrel

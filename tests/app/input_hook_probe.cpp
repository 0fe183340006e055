// Opens a raylib window with the input hook installed and prints what the hook queues, one
// batch a second (far longer than a frame), plus the wheel raylib itself saw, so a script can
// drive it with xdotool. Ends when its window is asked to close or after 60 s.
#include <GLFW/glfw3.h>
#include <raylib.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/input_hook.h"

int main() {
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(400, 300, "hook-probe");
    if (!IsWindowReady()) return 2;
    if (!vandrel::installInputHook(glfwGetCurrentContext())) {
        std::puts("no hook");
        return 3;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (int batch = 0; batch < 60 && !WindowShouldClose(); ++batch) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        PollInputEvents();
        bool any = false;
        while (std::optional<vandrel::PointerEvent> event = vandrel::takeInputEvent()) {
            std::printf("batch %d event %d %.3f %.3f %.2f\n", batch, int(event->type), event->position.x,
                        event->position.y, event->value);
            any = true;
        }
        float wheel = GetMouseWheelMove();
        if (wheel != 0) std::printf("batch %d raylib-wheel %.2f\n", batch, wheel);
        if (any || wheel != 0) std::fflush(stdout);
    }
    vandrel::removeInputHook();
    CloseWindow();
    std::puts("closed");
    return 0;
}

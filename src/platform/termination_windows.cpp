#include "platform/termination.h"

#include <windows.h>

#include <atomic>

namespace vandrel {

namespace {

std::atomic<bool> requested {false};

// Runs on a thread of its own; the run loop sees the flag within a frame and closes the
// window. Returning TRUE keeps the process alive until then.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        requested = true;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void installTerminationHandlers() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

bool terminationRequested() { return requested; }

}  // namespace vandrel

// The window input hook on Windows: a subclass of the game's window (id 1) turns the mouse,
// wheel, capture, focus and pointer (touch, pen) messages into queued pointer events the moment
// the window receives them.
#include "app/input_hook.h"

#include "app/win32_window.h"
#include "app/pointer_contacts.h"

namespace vandrel {

namespace {

// Window messages enter through hookProcedure, which counts those that may change the picture and
// hands mouse, touch and pen input to one shared PointerContacts, told apart by contact id. That
// object holds the queue that takeInputEvent drains. Losing focus, capture or the window ends the
// gesture in progress. Installing comes first, and one window at a time can be hooked; removing
// resets all the shared state.
constexpr UINT_PTR kSubclassId = 1;

// The window procedure runs on the run loop's thread while it processes the window's messages.
struct Hook {
    HWND window = nullptr;
    PointerContacts contacts;
    uint64_t events = 0;
};

Hook hook;

// False when the client rectangle cannot be read or is empty.
bool clientSize(HWND window, Vector2& size) {
    RECT client {};
    if (!GetClientRect(window, &client)) return false;
    size = {float(client.right - client.left), float(client.bottom - client.top)};
    return size.x > 0 && size.y > 0;
}

Vector2 pointOf(LPARAM lParam) { return {float(GET_X_LPARAM(lParam)), float(GET_Y_LPARAM(lParam))}; }

Vector2 clientPointOf(HWND window, LPARAM screenPoint) {
    POINT point {GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    // Wheel and pointer messages carry screen coordinates, unlike the mouse button and move
    // messages that pointOf reads, so they must be converted first.
    ScreenToClient(window, &point);
    return {float(point.x), float(point.y)};
}

void contact(HWND window, int64_t id, ContactPhase phase, Vector2 point, bool primary) {
    Vector2 size {};
    // Positions are reported relative to the client size, so with no usable size, as in a
    // minimised window, the gesture ends instead of continuing.
    if (!clientSize(window, size)) {
        hook.contacts.endGesture();
        return;
    }
    hook.contacts.contact(id, phase, point, primary, size);
}

// Messages after which the picture may change although no pointer event was queued.
bool countsAsEvent(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_POINTERUPDATE && message <= WM_POINTERWHEEL) || message == WM_SIZE || message == WM_PAINT ||
           message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_CAPTURECHANGED || message == WM_CLOSE;
}

void pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int64_t id = GET_POINTERID_WPARAM(wParam);
    const bool primary = IS_POINTER_PRIMARY_WPARAM(wParam);
    if (IS_POINTER_CANCELED_WPARAM(wParam)) {
        // A cancelled primary contact ends the whole gesture, a cancelled secondary one just the
        // pinch; other ids are ignored.
        if (hook.contacts.isPrimary(id)) hook.contacts.endGesture();
        else if (hook.contacts.isSecondary(id)) hook.contacts.endPinch();
        return;
    }
    // A primary press made with another button, such as a pen's barrel button, starts nothing.
    // Non-primary contacts skip this test.
    if (message == WM_POINTERDOWN && primary && !IS_POINTER_FIRSTBUTTON_WPARAM(wParam)) return;
    const ContactPhase phase = message == WM_POINTERDOWN ? ContactPhase::Down
                               : message == WM_POINTERUP ? ContactPhase::Up
                                                         : ContactPhase::Move;
    contact(window, id, phase, clientPointOf(window, lParam), primary);
}

LRESULT CALLBACK hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Counting comes before the switch because several cases return early.
    if (countsAsEvent(message)) ++hook.events;
    switch (message) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        hook.contacts.endGesture();
        break;
    case WM_DESTROY:
        hook.contacts.endGesture();
        RemoveWindowSubclass(window, hookProcedure, kSubclassId);
        hook.window = nullptr;
        break;
    case WM_MOUSEMOVE:
        // Mouse moves are passed on just while the mouse is the primary contact; plain hovering
        // still counts as a window event.
        if (hook.contacts.primaryIsMouse()) contact(window, kMouseContact, ContactPhase::Move, pointOf(lParam), true);
        break;
    case WM_LBUTTONDOWN:
        contact(window, kMouseContact, ContactPhase::Down, pointOf(lParam), true);
        break;
    case WM_LBUTTONUP:
        contact(window, kMouseContact, ContactPhase::Up, pointOf(lParam), true);
        break;
    case WM_MOUSEWHEEL: {
        Vector2 size {};
        // The delta is divided as a float, so finer wheels keep their fractions: with WHEEL_DELTA
        // at 120, a delta of 30 gives 0.25 and -240 gives -2.
        if (clientSize(window, size))
            hook.contacts.wheel(clientPointOf(window, lParam), float(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA, size);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Without capture the button release may never arrive here, so a mouse gesture cannot be
        // left waiting for it.
        if (hook.contacts.primaryIsMouse()) hook.contacts.endGesture();
        break;
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
        pointerMessage(window, message, wParam, lParam);
        // Returning without DefSubclassProc keeps Windows from also turning this contact into
        // mouse messages, which would report it twice.
        return 0;
    case WM_POINTERENTER:
    case WM_POINTERLEAVE:
        return 0;
    case WM_POINTERACTIVATE:
        if (LOWORD(lParam) == HTCLIENT) return PA_ACTIVATE;
        break;
    case WM_POINTERCAPTURECHANGED: {
        const int64_t id = GET_POINTERID_WPARAM(wParam);
        if (hook.contacts.isPrimary(id)) hook.contacts.endGesture();
        else if (hook.contacts.isSecondary(id)) hook.contacts.endPinch();
        return 0;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool installInputHook(GLFWwindow* window) {
    // A non-null hook.window marks the hook as installed, so a second install fails until removal
    // or WM_DESTROY clears it.
    if (!window || hook.window) return false;
    const HWND handle = glfwGetWin32Window(window);
    if (!handle || !SetWindowSubclass(handle, hookProcedure, kSubclassId, 0)) return false;
    hook.window = handle;
    return true;
}

void removeInputHook() {
    if (hook.window) RemoveWindowSubclass(hook.window, hookProcedure, kSubclassId);
    // This also drops events not yet taken and sets the event count back to zero.
    hook = Hook{};
}

bool inputHookInstalled() { return hook.window != nullptr; }

uint64_t windowEventCount() { return hook.events; }

std::optional<PointerEvent> takeInputEvent() { return hook.contacts.take(); }

}  // namespace vandrel

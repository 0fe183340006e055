/*
 * Puts handlers in front of the window's existing GLFW callbacks, so that pointer input is
 * recorded while the earlier callbacks still run. Each handler first raises a shared event count,
 * then feeds the contact tracker if the event concerns the pointer, and last calls the callback it
 * replaced. The handlers run while GLFW processes events; the run loop then reads the count and
 * takes the pointer events. Installing comes first, and removing puts the old callbacks back and
 * clears all this state.
 */
#include "app/input_hook.h"

#include <GLFW/glfw3.h>

#include "app/pointer_contacts.h"

namespace vandrel {

namespace {

// GLFW calls back with no room for our own data, and the window's user pointer belongs to
// raylib: the hook keeps its state here. Only the main thread polls the window.
struct Hook {
    // Null while no hook is installed; installing, removing and the installed check all go by
    // this.
    GLFWwindow* window = nullptr;
    GLFWmousebuttonfun previousButton = nullptr;
    GLFWcursorposfun previousCursor = nullptr;
    GLFWscrollfun previousScroll = nullptr;
    GLFWwindowfocusfun previousFocus = nullptr;
    GLFWwindowclosefun previousClose = nullptr;
    GLFWkeyfun previousKey = nullptr;
    GLFWcharfun previousChar = nullptr;
    GLFWwindowsizefun previousSize = nullptr;
    GLFWframebuffersizefun previousFramebuffer = nullptr;
    GLFWwindowrefreshfun previousRefresh = nullptr;
    GLFWwindowiconifyfun previousIconify = nullptr;
    PointerContacts contacts;
    uint64_t events = 0;
    // Where the pointer was at the last motion event taken in. Asking the window instead
    // gives where the pointer is now, which for a click read late (a slow frame, a move
    // right after it) is somewhere else.
    bool cursorKnown = false;
    // Means something only once cursorKnown is set.
    Vector2 lastCursor = {};
};

Hook hook;

// Window size in screen coordinates, the unit GLFW also uses for cursor positions; framebuffer
// pixels can differ from it on scaled displays.
Vector2 clientSize(GLFWwindow* window) {
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    return {float(width), float(height)};
}

// With a move to (100, 50), a click and a move to (140, 50) read in one poll, the click gets (100,
// 50). The window is asked only before the first motion event.
Vector2 cursor(GLFWwindow* window) {
    if (hook.cursorKnown) return hook.lastCursor;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    return {float(x), float(y)};
}

void onButton(GLFWwindow* window, int button, int action, int mods) {
    ++hook.events;
    if (window == hook.window && button == GLFW_MOUSE_BUTTON_LEFT && action != GLFW_REPEAT) {
        const ContactPhase phase = action == GLFW_PRESS ? ContactPhase::Down : ContactPhase::Up;
        hook.contacts.contact(kMouseContact, phase, cursor(window), true, clientSize(window));
    }
    if (hook.previousButton) hook.previousButton(window, button, action, mods);
}

void onCursor(GLFWwindow* window, double x, double y) {
    ++hook.events;
    if (window == hook.window) {
        hook.cursorKnown = true;
        hook.lastCursor = {float(x), float(y)};
    }
    // Motion reaches the tracker only while the mouse is its primary contact, but the position
    // above is stored regardless, so the next press or wheel step starts from the right place.
    if (window == hook.window && hook.contacts.primaryIsMouse())
        hook.contacts.contact(kMouseContact, ContactPhase::Move, {float(x), float(y)}, true, clientSize(window));
    if (hook.previousCursor) hook.previousCursor(window, x, y);
}

void onScroll(GLFWwindow* window, double dx, double dy) {
    ++hook.events;
    // Purely horizontal scrolling is counted and passed on, but is no wheel step.
    if (window == hook.window && dy != 0) hook.contacts.wheel(cursor(window), float(dy), clientSize(window));
    if (hook.previousScroll) hook.previousScroll(window, dx, dy);
}

void onFocus(GLFWwindow* window, int focused) {
    ++hook.events;
    // Only losing the focus ends the gesture. GLFW sends releases for held buttons after this
    // callback, so their Up arrives when the gesture has already ended.
    if (window == hook.window && !focused) hook.contacts.endGesture();
    if (hook.previousFocus) hook.previousFocus(window, focused);
}

void onClose(GLFWwindow* window) {
    ++hook.events;
    if (window == hook.window) hook.contacts.endGesture();
    if (hook.previousClose) hook.previousClose(window);
}

// Events that change nothing of the pointer but may change the picture: keys and typed text,
// a new size, an uncovered window, minimising and restoring.
void onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    ++hook.events;
    if (hook.previousKey) hook.previousKey(window, key, scancode, action, mods);
}

void onChar(GLFWwindow* window, unsigned int codepoint) {
    ++hook.events;
    if (hook.previousChar) hook.previousChar(window, codepoint);
}

// One resize can call both this and onFramebuffer, so the count may rise by more than one.
void onSize(GLFWwindow* window, int width, int height) {
    ++hook.events;
    if (hook.previousSize) hook.previousSize(window, width, height);
}

void onFramebuffer(GLFWwindow* window, int width, int height) {
    ++hook.events;
    if (hook.previousFramebuffer) hook.previousFramebuffer(window, width, height);
}

void onRefresh(GLFWwindow* window) {
    ++hook.events;
    if (hook.previousRefresh) hook.previousRefresh(window);
}

void onIconify(GLFWwindow* window, int iconified) {
    ++hook.events;
    if (hook.previousIconify) hook.previousIconify(window, iconified);
}

}  // namespace

bool installInputHook(GLFWwindow* window) {
    // A second install would store these handlers as their own predecessors, and each would then
    // call itself without end.
    if (!window || hook.window) return false;
    hook.window = window;
    // Each setter returns the callback it replaces, so raylib must have set its own before this
    // runs.
    hook.previousButton = glfwSetMouseButtonCallback(window, onButton);
    hook.previousCursor = glfwSetCursorPosCallback(window, onCursor);
    hook.previousScroll = glfwSetScrollCallback(window, onScroll);
    hook.previousFocus = glfwSetWindowFocusCallback(window, onFocus);
    hook.previousClose = glfwSetWindowCloseCallback(window, onClose);
    hook.previousKey = glfwSetKeyCallback(window, onKey);
    hook.previousChar = glfwSetCharCallback(window, onChar);
    hook.previousSize = glfwSetWindowSizeCallback(window, onSize);
    hook.previousFramebuffer = glfwSetFramebufferSizeCallback(window, onFramebuffer);
    hook.previousRefresh = glfwSetWindowRefreshCallback(window, onRefresh);
    hook.previousIconify = glfwSetWindowIconifyCallback(window, onIconify);
    return true;
}

void removeInputHook() {
    if (!hook.window) return;
    // The window must still exist here. A callback that was null goes back as null, which unsets
    // ours.
    glfwSetMouseButtonCallback(hook.window, hook.previousButton);
    glfwSetCursorPosCallback(hook.window, hook.previousCursor);
    glfwSetScrollCallback(hook.window, hook.previousScroll);
    glfwSetWindowFocusCallback(hook.window, hook.previousFocus);
    glfwSetWindowCloseCallback(hook.window, hook.previousClose);
    glfwSetKeyCallback(hook.window, hook.previousKey);
    glfwSetCharCallback(hook.window, hook.previousChar);
    glfwSetWindowSizeCallback(hook.window, hook.previousSize);
    glfwSetFramebufferSizeCallback(hook.window, hook.previousFramebuffer);
    glfwSetWindowRefreshCallback(hook.window, hook.previousRefresh);
    glfwSetWindowIconifyCallback(hook.window, hook.previousIconify);
    // Also drops the tracker's state, zeroes the count and lets a hook be installed again.
    hook = Hook{};
}

bool inputHookInstalled() { return hook.window != nullptr; }

// Compare it with an earlier value to learn whether anything arrived; it restarts from zero after
// removal.
uint64_t windowEventCount() { return hook.events; }

std::optional<PointerEvent> takeInputEvent() { return hook.contacts.take(); }

}  // namespace vandrel

// The window input hook: the window's own mouse, wheel and focus callbacks queue pointer
// events the moment they arrive, so a tap shorter than a frame still gives a press and a
// release. The callbacks raylib installed keep being called after ours.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/pointer_event.h"

struct GLFWwindow;

namespace vandrel {

// Installs the hook on the window; false when it cannot be (no window).
bool installInputHook(GLFWwindow* window);
// Puts raylib's own callbacks back; call before the window closes.
void removeInputHook();
bool inputHookInstalled();

// How many events the window has reported so far (pointer, keys, focus, size, exposure):
// a frame after which nothing arrived and nothing moves would draw the same picture again.
uint64_t windowEventCount();

// The oldest queued event; its position is a fraction of the window's client area.
std::optional<PointerEvent> takeInputEvent();

}  // namespace vandrel

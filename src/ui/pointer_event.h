// Pointer events as the play screen and the other screens receive them, in canvas units.
#pragma once

#include <raylib.h>

#include <cstdint>

namespace vandrel {

enum class PointerEventType : int32_t {
    Press = 0,
    Move = 1,  // while pressed
    Release = 2,
    Cancel = 3,
    PinchBegin = 4,   // value: finger distance
    PinchChange = 5,  // value: finger distance
    PinchEnd = 6,
    Wheel = 7,  // value: wheel movement in notches
};

struct PointerEvent {
    PointerEventType type = PointerEventType::Press;
    Vector2 position = {};
    float value = 0;
};

}  // namespace vandrel

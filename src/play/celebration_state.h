// The victory celebration's own state, kept with the match it celebrates so that a new match
// starts without one.
#pragma once

namespace vandrel {

struct Celebration {
    bool acknowledged = false;  // "Yay!" was pressed
    float time = 0;             // seconds shown, up to the celebration's length
};

}  // namespace vandrel

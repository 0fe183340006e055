#include "sim/game_state.h"

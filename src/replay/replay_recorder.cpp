#include "replay/replay_recorder.h"

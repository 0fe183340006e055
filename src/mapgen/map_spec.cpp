#include "mapgen/map_spec.h"

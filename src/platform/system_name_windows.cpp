/*
 * Gives one fixed name, whatever processor the build is for.
 */
#include "platform/system_name.h"

namespace vandrel {

const char* systemName() { return "Windows x64"; }

}  // namespace vandrel

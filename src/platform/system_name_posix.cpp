/*
 * Picks the name at compile time; other processors get plain "Linux".
 */
#include "platform/system_name.h"

namespace vandrel {

const char* systemName() {
#if defined(__x86_64__)
    return "Linux x64";
#elif defined(__aarch64__)
    return "Linux arm64";
#else
    return "Linux";
#endif
}

}  // namespace vandrel

/*
 * Satisfies the shared interface with an empty function, as POSIX streams translate nothing.
 */
#include "platform/binary_stdio.h"

namespace vandrel {

void useBinaryStandardStreams() {}

}  // namespace vandrel

/*
 * Copies the argc entries of argv into owned strings, bytes unchanged.
 */
#include "platform/command_line.h"

namespace vandrel {

std::vector<std::string> commandLineArguments(int argc, const char* const* argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace vandrel

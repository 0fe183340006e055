/*
 * Runs a shell command and gathers its standard output to the end, before pclose waits for it to
 * exit.
 */
#include "command_output.h"

#include <cstdio>

namespace vandrel::test {

int commandOutput(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    return pclose(pipe);
}

}  // namespace vandrel::test

// What the server benchmarks share: the repository's scripts and the CPU time of a process.
#pragma once

#include <string>

namespace vandrel::bench {

// Runs a script of the repository's scripts folder with its arguments; its standard output, ""
// when it failed.
std::string runScript(const std::string& commandLine);

// User and system CPU seconds the process spent so far (0 when it cannot be read).
double cpuSecondsOf(int pid);

}  // namespace vandrel::bench

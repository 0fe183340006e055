// What the server benchmarks share: the repository's scripts and the CPU time of processes.
#pragma once

#include <string>

namespace vandrel::bench {

// Runs a script of the repository's scripts folder with its arguments; its standard output, ""
// when it failed.
std::string runScript(const std::string& commandLine);

// User and system CPU seconds the process spent so far (0 when it cannot be read).
double cpuSecondsOf(int pid);

// CPU seconds of the process and of every process below it: the living ones by their own
// time, the ended ones by what their parents collected when they ended (0 when the process
// is gone). A database server's connections, for example, are its child processes.
double treeCpuSeconds(int rootPid);

// A line of /proc/PID/status in KiB (VmRSS: now, VmHWM: the most so far); 0 when missing.
double statusKib(int pid, const std::string& field);

}  // namespace vandrel::bench

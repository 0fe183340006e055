/*
 * Reads the CPU time and memory figures of processes out of /proc and runs the repository's
 * scripts for the server benchmarks. One parser of the stat file serves both the single-process
 * figure and the whole-tree figure, and clock ticks turn into seconds only at the end, through
 * sysconf. What cannot be read comes back as 0, and a failed script as an empty string.
 */
#include "bench_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "../../tests/server/command_output.h"

namespace vandrel::bench {

namespace {

// The fields of /proc/PID/stat this file needs, in clock ticks.
struct ProcessTimes {
    int parent = 0;
    long own = 0;       // user and system time of the process
    long children = 0;  // of its ended children it waited for
};

bool readTimes(int pid, ProcessTimes& times) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and parentheses, so the last ')' ends it: in "7 (a) b) S 1"
    // the fields start at S.
    const size_t name = text.rfind(')');
    if (name == std::string::npos) return false;
    // after the name: state, ppid, then eight more fields before utime, stime, cutime, cstime
    std::istringstream fields(text.substr(name + 2));
    std::string state, skip;
    fields >> state >> times.parent;
    // Skips nine fields, pgrp through cmajflt, which leaves the stream at utime.
    for (int i = 0; i < 9; ++i) fields >> skip;
    long utime = 0, stime = 0, cutime = 0, cstime = 0;
    fields >> utime >> stime >> cutime >> cstime;
    times.own = utime + stime;
    times.children = cutime + cstime;
    return bool(fields);
}

}  // namespace

std::string runScript(const std::string& commandLine) {
    std::string out;
    return test::commandOutput(std::string(VANDREL_SCRIPTS_DIR) + "/" + commandLine, out) == 0 ? out : std::string();
}

double cpuSecondsOf(int pid) {
    ProcessTimes times;
    return readTimes(pid, times) ? double(times.own) / double(sysconf(_SC_CLK_TCK)) : 0;
}

double treeCpuSeconds(int rootPid) {
    std::map<int, ProcessTimes> all;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const int pid = std::atoi(entry->d_name);
            ProcessTimes times;
            // Entries that are not numbers give 0 from atoi and are passed over; a process that
            // ended since the listing fails to read.
            if (pid > 0 && readTimes(pid, times)) all[pid] = times;
        }
        closedir(proc);
    }
    if (!all.count(rootPid)) return 0;
    std::multimap<int, int> children;
    for (const auto& [pid, times] : all) children.emplace(times.parent, pid);
    long ticks = 0;
    std::vector<int> open{rootPid};
    while (!open.empty()) {
        const int pid = open.back();
        open.pop_back();
        // The collected time covers ended children, which no longer have an entry of their own to
        // visit.
        ticks += all[pid].own + all[pid].children;
        const auto [first, last] = children.equal_range(pid);
        for (auto child = first; child != last; ++child) open.push_back(child->second);
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double statusKib(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

}  // namespace vandrel::bench

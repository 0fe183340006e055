// The real vandrel-workshop program, started by a test on a free loopback port with its data in
// a folder of the test, and stopped when the test ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vandrel::test {

// A loopback TCP port nothing holds just now, below the system's ephemeral range (0 when none
// could be found); with a count, the first of that many such ports in a row.
int freeLoopbackPort(int count = 1);

// Runs the program with these arguments to its end; its exit status (-1 when it could not
// run) and, when asked, what it wrote on standard output and error.
int runWorkshop(const std::vector<std::string>& args, std::string* output = nullptr);

class WorkshopProcess {
public:
    explicit WorkshopProcess(std::filesystem::path dataFolder, std::vector<std::string> extraArgs = {})
        : data_(std::move(dataFolder)), extraArgs_(std::move(extraArgs)) {}
    ~WorkshopProcess();
    WorkshopProcess(const WorkshopProcess&) = delete;
    WorkshopProcess& operator=(const WorkshopProcess&) = delete;

    // Starts the program and waits (at most 10 s) for the address it prints.
    bool start();
    // Sends the signal and waits (at most 10 s) for the exit; returns the wait status, -1 on time-out.
    int stop(int signal);
    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    int pid() const { return int(pid_); }
    // One POST of the body to /vandrel/v1; "" when the request failed.
    std::string post(const std::string& body) const;
    // One GET of the path and query; status 0 when the request failed.
    struct Got {
        int status = 0;
        std::string body, contentType;
    };
    Got get(const std::string& target) const;
    // What the program wrote on standard output so far (read all along, so that its log never
    // fills the pipe).
    std::string output() const {
        std::lock_guard<std::mutex> hold(outputLock_);
        return output_;
    }

private:
    std::filesystem::path data_;
    std::vector<std::string> extraArgs_;
    pid_t pid_ = -1;
    int port_ = 0;
    int out_ = -1;
    mutable std::mutex outputLock_;
    std::string output_;
    std::thread reader_;
};

}  // namespace vandrel::test

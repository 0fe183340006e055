/*
 * Runs the real server program as a child process and talks to it over HTTP on loopback. start()
 * forks it with its standard output on a pipe and reads until the address line tells the port the
 * system chose; a thread then goes on collecting the output under a lock. post() and get() use
 * that port, so they need a successful start() first. stop() signals the child, reaps it and waits
 * for the reader, after which the output is complete. Apart from this, one helper finds runs of
 * free ports and another runs the program to its end through the shell.
 */
#include "workshop_process.h"

#include "command_output.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <regex>

namespace vandrel::test {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

namespace {

bool loopbackPortFree(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool bound = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) close(s);
    return bound;
}

}  // namespace

int freeLoopbackPort(int count) {
    // As scripts/ports.sh: below the ephemeral range, where no outgoing connection takes the
    // port before it is used, and bound (not connected to), so a port in TIME_WAIT is passed over.
    int low = 32768, high = 60999;
    if (FILE* range = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(range, "%d %d", &low, &high) != 2) low = 32768;
        std::fclose(range);
    }
    // The highest first port whose run still ends below the range: with low 32768 and count 3, top
    // is 32765 and the run ends at 32767.
    const int top = low - count;
    const int floor = top < 11000 ? 1024 : 10000;
    if (top < floor) return 0;
    std::mt19937 random{std::random_device{}()};
    for (int tries = 0; tries < 200; ++tries) {
        const int port = floor + int(random() % uint32_t(top - floor + 1));
        int free = 0;
        while (free < count && loopbackPortFree(port + free)) ++free;
        if (free == count) return port;
    }
    return 0;
}

int runWorkshop(const std::vector<std::string>& args, std::string* output) {
    std::string command = VANDREL_WORKSHOP_BINARY;
    for (const std::string& a : args) {
        command += " '";
        // A single quote would end the quoting, so it is written as '\'' and it's reaches the
        // shell as 'it'\''s'.
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    std::string out;
    const int status = commandOutput(command + " 2>&1", out);
    if (output) *output = out;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

WorkshopProcess::~WorkshopProcess() {
    if (pid_ > 0 && stop(SIGTERM) == -1) stop(SIGKILL);
    if (reader_.joinable()) reader_.join();
    if (out_ >= 0) close(out_);
}

bool WorkshopProcess::start() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    std::vector<std::string> args = {VANDREL_WORKSHOP_BINARY, "--listen", "127.0.0.1:0", "--data", data_.string(),
                                      "--threads", "4"};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(VANDREL_WORKSHOP_BINARY, argv.data());
        _exit(127);
    }
    // With this copy of the write end open, the reader would not see the pipe end when the child
    // exits.
    close(pipeEnds[1]);
    if (reader_.joinable()) reader_.join();
    if (out_ >= 0) close(out_);
    out_ = pipeEnds[0];
    std::unique_lock<std::mutex> hold(outputLock_);
    output_.clear();
    // The slash after the digits keeps an address that arrives in two pieces from matching with
    // half a port number.
    const std::regex address("listening on http://127\\.0\\.0\\.1:([0-9]+)/");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::smatch found;
    while (Clock::now() < deadline) {
        pollfd waitFor{out_, POLLIN, 0};
        if (poll(&waitFor, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) break;
        output_.append(buffer, size_t(n));
        if (std::regex_search(output_, found, address)) {
            port_ = std::stoi(found[1]);
            // the rest until the program's end, when the pipe closes
            reader_ = std::thread([this] {
                char more[4096];
                for (ssize_t got; (got = read(out_, more, sizeof more)) > 0;) {
                    std::lock_guard<std::mutex> lock(outputLock_);
                    output_.append(more, size_t(got));
                }
            });
            return true;
        }
    }
    // stop() takes the same lock when there is no reader thread, so holding it here would
    // deadlock.
    hold.unlock();
    stop(SIGKILL);
    return false;
}

int WorkshopProcess::stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Forgotten once reaped, so that a later stop() returns -1 and cannot signal another
            // process that was given the same number.
            pid_ = -1;
            if (reader_.joinable()) {
                reader_.join();
            } else {
                // No reader is running, as after a start() that failed, so the rest of the pipe is
                // drained here for output() to show.
                std::lock_guard<std::mutex> hold(outputLock_);
                char buffer[256];
                for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) output_.append(buffer, size_t(n));
            }
            return status;
        }
        poll(nullptr, 0, 20);
    }
    // pid_ is kept on a time-out, so that a stop with SIGKILL can follow, as in the destructor.
    return -1;
}

std::string WorkshopProcess::post(const std::string& body) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = client.Post("/vandrel/v1", body, "text/plain");
    return result && result->status == 200 ? result->body : std::string();
}

WorkshopProcess::Got WorkshopProcess::get(const std::string& target) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = client.Get(target);
    if (!result) return {};
    return {result->status, result->body, result->get_header_value("Content-Type")};
}

}  // namespace vandrel::test

// A helper program started by a test: its standard input and output are pipes to the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace vandrel::test {

class ChildProcess {
public:
    // Starts the program with the test's environment; running() is false when that failed.
    explicit ChildProcess(const std::vector<std::string>& arguments) {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0) return;
        if (::pipe2(output, O_CLOEXEC) != 0) {
            ::close(input[0]);
            ::close(input[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        toChild_ = input[1];
        fromChild_ = output[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        closeInput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fromChild_ >= 0) ::close(fromChild_);
    }

    bool running() const { return pid_ > 0; }

    // The child sees the end of its input.
    void closeInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }

    // Reads until `count` bytes arrived, the output ended or the time ran out.
    std::string read(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (text.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd ready{fromChild_, POLLIN, 0};
            if (::poll(&ready, 1, int(left.count())) <= 0) break;
            char buffer[4096];
            ssize_t n = ::read(fromChild_, buffer, std::min(sizeof buffer, count - text.size()));
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
        return text;
    }

    std::string readAll(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return read(size_t(-1), limit);
    }

    void killNow() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }

    // The exit status, or -1 when it did not exit normally; a child still running after the
    // limit is killed.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        if (pid_ <= 0) return -1;
        int exited = int(::syscall(SYS_pidfd_open, pid_, 0));
        pollfd done{exited, POLLIN, 0};
        if (exited < 0 || ::poll(&done, 1, int(limit.count())) != 1) ::kill(pid_, SIGKILL);
        if (exited >= 0) ::close(exited);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

}  // namespace vandrel::test

// Connections kept alive to one server, each idle but for a HELLO now and then, held by child
// processes of a few thousand each, so that the descriptors of the benchmark stay free for the
// pilots.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vandrel::bench {

class IdleConnections {
public:
    IdleConnections(int port, int count);
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;
    // One HELLO on each connection still open; how many were answered.
    int renew();
    int failedAtStart() const { return failed_; }

private:
    struct Holder {
        pid_t pid;
        int ask, tell;
    };
    static int readCount(const Holder& h);
    static void hold(int port, int first, int last, int ask, int tell);

    std::vector<Holder> holders_;
    int failed_ = 0;
};

}  // namespace vandrel::bench

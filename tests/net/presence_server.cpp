// A stand-in game server for the end-to-end tests: answers every POST with a fixed reply and
// writes each request body as one line to standard output.
//   presence-server PORT REPLY     exits with 3 when the port is taken
//   presence-server PORT --sleep   accepts every request and answers none for 30 s
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <mutex>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: presence-server PORT REPLY (port 0: a free one)\n");
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const std::string reply = argv[2];
    std::mutex output;
    httplib::Server server;
    server.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(output);
            std::printf("%s %s\n", req.path.c_str(), req.body.c_str());
            std::fflush(stdout);
        }
        if (reply == "--sleep") std::this_thread::sleep_for(std::chrono::seconds(30));
        res.set_content(reply, "text/plain");
    });
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) return 3;
    std::printf("listening on %d\n", bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

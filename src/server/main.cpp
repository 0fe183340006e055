// vandrel-workshop: the game server; see --help.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ai/rival_ai.h"
#include "server/options.h"
#include "protocol/reply_writer.h"
#include "server/pages.h"
#include "server/service.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int64_t wallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vandrel;
    const ParsedWorkshopOptions parsed =
        parseWorkshopOptions({argv + 1, argv + argc}, environment("XDG_DATA_HOME"), environment("HOME"));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vandrel-workshop: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const WorkshopOptions& options = parsed.options;
    if (options.help) {
        std::fputs(workshopUsage(), stdout);
        return 0;
    }

    // SIGTERM and SIGINT are taken by a waiting thread, never by a handler in the middle of a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::error_code ec;
    std::filesystem::create_directories(options.dataFolder, ec);
    Service service;
    service.config.clientVersion = options.clientVersion;
    const std::string error = openStore(service.store, options.dataFolder + "/workshop.sqlite3");
    if (!error.empty()) {
        std::fprintf(stderr, "vandrel-workshop: cannot open the database in %s: %s\n", options.dataFolder.c_str(),
                     error.c_str());
        return 1;
    }
    installRivalAi();
    deferCheckpoints(service.store);
    Store checkpointer;
    if (const std::string failed = openStore(checkpointer, options.dataFolder + "/workshop.sqlite3"); !failed.empty()) {
        std::fprintf(stderr, "vandrel-workshop: cannot open the database twice: %s\n", failed.c_str());
        closeStore(service.store);
        return 1;
    }
    std::mutex stopLock;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::thread checkpoints([&] {
        std::unique_lock<std::mutex> hold(stopLock);
        while (!stopSignal.wait_for(hold, std::chrono::milliseconds(500), [&] { return stopping; }))
            checkpointStore(checkpointer);
    });
    const auto stopCheckpoints = [&] {
        {
            std::lock_guard<std::mutex> hold(stopLock);
            stopping = true;
        }
        stopSignal.notify_all();
        checkpoints.join();
        checkpointStore(checkpointer);
        closeStore(checkpointer);
    };

    std::mutex serviceLock;
    httplib::Server server;
    server.new_task_queue = [threads = options.threads] { return new httplib::ThreadPool(size_t(threads)); };
    server.set_payload_max_length(64 * 1024);
    // The library listens with a backlog of 5, which drops connections under load (clients then
    // wait a second for the retry); the socket is remembered here and its backlog raised below.
    int listeningSocket = -1;
    server.set_socket_options([&](int socket) {
        listeningSocket = socket;
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.Post("/vandrel/v1", [&](const httplib::Request& request, httplib::Response& response) {
        std::string reply;
        if (request.body.size() > kMaxRequestBytes) {
            reply = writeErrorReply("bad_request");
        } else {
            std::lock_guard<std::mutex> hold(serviceLock);
            reply = handleRequest(service, request.body, request.remote_addr, wallMilliseconds());
        }
        response.set_content(reply, "text/plain");
    });

    // The pages behind share links; a read of the store for an invite, in its own transaction.
    const auto servePageRequest = [&](const httplib::Request& request, httplib::Response& response) {
        const size_t mark = request.target.find('?');
        const std::string_view query =
            mark == std::string::npos ? std::string_view() : std::string_view(request.target).substr(mark + 1);
        Page page;
        {
            std::lock_guard<std::mutex> hold(serviceLock);
            if (beginRequest(service.store)) {
                page = servePage(service.store, query);
                commitRequest(service.store);
            } else {
                page = {503, "Busy"};
            }
        }
        response.status = page.status;
        response.set_content(page.html, "text/html; charset=utf-8");
    };
    server.Get("/Vandrel/", servePageRequest);
    server.Get("/Vandrel", servePageRequest);

    const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                       : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port < 0) {
        std::fprintf(stderr, "vandrel-workshop: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        stopCheckpoints();
        closeStore(service.store);
        return 1;
    }
    if (listeningSocket >= 0) listen(listeningSocket, SOMAXCONN);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::printf("vandrel-workshop: listening on http://%s:%d/vandrel/v1\n", options.host.c_str(), port);
    std::fflush(stdout);
    server.listen_after_bind();
    // listen ended without a signal (the socket failed): wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    stopCheckpoints();
    closeStore(service.store);
    std::printf("vandrel-workshop: stopped\n");
    return 0;
}

// vandrel-workshop: the game server; see --help.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/rival_ai.h"
#include "server/backup.h"
#include "server/housekeeping.h"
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

// The services of the request threads, each on its own connection; a request leases one.
class ServicePool {
public:
    ~ServicePool() {
        for (auto& service : services_) closeStore(service->store);
    }
    void add(std::unique_ptr<vandrel::Service> service) {
        free_.push_back(service.get());
        services_.push_back(std::move(service));
    }
    vandrel::Service& first() { return *services_.front(); }

    class Lease {
    public:
        explicit Lease(ServicePool& pool) : pool_(pool), service(pool.take()) {}
        ~Lease() { pool_.giveBack(&service); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        ServicePool& pool_;

    public:
        vandrel::Service& service;
    };

private:
    vandrel::Service& take() {
        std::unique_lock<std::mutex> hold(lock_);
        available_.wait(hold, [&] { return !free_.empty(); });
        vandrel::Service* service = free_.back();
        free_.pop_back();
        return *service;
    }
    void giveBack(vandrel::Service* service) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            free_.push_back(service);
        }
        available_.notify_one();
    }

    std::vector<std::unique_ptr<vandrel::Service>> services_;
    std::vector<vandrel::Service*> free_;
    std::mutex lock_;
    std::condition_variable available_;
};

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

    // SQLite: one connection, its requests one at a time, and a second connection that copies the
    // write-ahead log into the file away from the requests. PostgreSQL: a connection for every
    // request thread, the database serialising what touches the same room.
    const bool shared = !options.database.empty();
    const std::string target = shared ? options.database : options.dataFolder + "/workshop.sqlite3";
    if (!options.backupFile.empty()) {
        if (const std::string failed = backupDatabase(target, options.backupFile); !failed.empty()) {
            std::fprintf(stderr, "vandrel-workshop: %s\n", failed.c_str());
            return 1;
        }
        std::printf("vandrel-workshop: backed up to %s\n", options.backupFile.c_str());
        return 0;
    }
    if (!shared) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataFolder, ec);
    }
    ServicePool pool;
    for (int i = 0; i < (shared ? options.threads : 1); ++i) {
        auto service = std::make_unique<Service>();
        service->config.clientVersion = options.clientVersion;
        service->config.clockFromDatabase = shared;
        if (const std::string error = openStore(service->store, target); !error.empty()) {
            std::fprintf(stderr, "vandrel-workshop: cannot open the database%s%s: %s\n", shared ? "" : " in ",
                         shared ? "" : options.dataFolder.c_str(), error.c_str());
            return 1;
        }
        pool.add(std::move(service));
    }
    installRivalAi();
    if (!shared) deferCheckpoints(pool.first().store);
    Housekeeping housekeeping;
    if (const std::string failed = housekeeping.start(target, shared); !failed.empty()) {
        std::fprintf(stderr, "vandrel-workshop: cannot open the database twice: %s\n", failed.c_str());
        return 1;
    }
    const auto stopCheckpoints = [&] { housekeeping.stop(); };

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
            ServicePool::Lease lease(pool);
            // Repeated header lines read as one list in order; the balancer's own entry is the last.
            std::string forwardedFor;
            for (size_t i = 0; i < request.get_header_value_count("X-Forwarded-For"); ++i)
                forwardedFor += (i ? ", " : "") + request.get_header_value("X-Forwarded-For", i);
            const std::string caller = callerAddress(request.remote_addr, forwardedFor, options.trustedProxy);
            reply = handleRequest(lease.service, request.body, caller, wallMilliseconds());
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
            ServicePool::Lease lease(pool);
            if (beginRequest(lease.service.store)) {
                page = servePage(lease.service.store, query);
                commitRequest(lease.service.store);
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
    std::printf("vandrel-workshop: stopped\n");
    return 0;
}

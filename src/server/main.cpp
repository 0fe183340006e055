// vandrel-workshop: the game server; see --help.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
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
#include "protocol/reply_writer.h"
#include "protocol/request_reader.h"
#include "server/backup.h"
#include "server/database_watch.h"
#include "server/housekeeping.h"
#include "server/http_front.h"
#include "server/log_writer.h"
#include "server/metrics.h"
#include "server/options.h"
#include "server/pages.h"
#include "server/service.h"
#include "server/worker_pool.h"

namespace {

using namespace vandrel;

// Jobs waiting for a worker, per worker; beyond this a request is answered "unavailable".
constexpr size_t kQueuedPerWorker = 1024;
// One thread reads and writes every connection: the work per request there is small, and a
// second thread costs more in hand-overs than it gains (the load benchmark shows it).
constexpr int kNetworkThreads = 1;
// How long replies already due may still be sent once a stop was asked for.
constexpr std::chrono::milliseconds kStopGrace{1000};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int64_t wallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// SIGTERM and SIGINT, blocked in every thread from the first moment and taken by one waiting
// thread, so that a stop asked for at any time, start-up included, is never lost.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGTERM);
        sigaddset(&set_, SIGINT);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
        waiter_ = std::thread([this] {
            for (;;) {
                int signal = 0;
                sigwait(&set_, &signal);
                std::lock_guard<std::mutex> hold(lock_);
                if (ending_) return;
                asked_ = true;
                changed_.notify_all();
            }
        });
    }
    ~StopSignals() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            ending_ = true;
        }
        pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
    }
    bool asked() {
        std::lock_guard<std::mutex> hold(lock_);
        return asked_;
    }
    void wait() {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return asked_; });
    }

private:
    sigset_t set_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool asked_ = false, ending_ = false;
    std::thread waiter_;
};

// A line on stdout, given up when a stop is asked for while stdout cannot take it (a pipe
// nobody reads must not hold the process).
void announce(const std::string& line, StopSignals& stop) {
    size_t written = 0;
    while (written < line.size()) {
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        const int ready = poll(&out, 1, 50);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) {
            if (stop.asked()) return;
            continue;
        }
        if (out.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
        const ssize_t n = write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return;
        if (n > 0) written += size_t(n);
    }
}

// Each connection is a descriptor: allow as many as the system lets this process have.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

FrontReply textReply(std::string body) { return {200, "text/plain", std::move(body), {}, {}}; }

// The request's verb as the log and the counters name it: its first word when that is a verb.
std::string verbOfBody(const std::string& body) {
    const std::string word = body.substr(0, body.find_first_of(" \n"));
    return isRequestVerb(word) ? word : "unreadable";
}

// "ok", or the code of an error reply (the server's own words).
std::string outcomeOfReply(const std::string& reply) {
    if (reply.rfind("ERR ", 0) != 0) return "ok";
    std::string code = reply.substr(4, reply.find_first_of(" \n", 4) - 4);
    return code.empty() ? "error" : code;
}

std::string requestLine(const FrontExchange& e, const std::string& verb, const std::string& outcome) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", std::chrono::duration<double, std::milli>(e.latency).count());
    return "{\"time\":\"" + logTime() + "\",\"event\":\"request\",\"method\":\"" + jsonEscaped(e.method) +
           "\",\"path\":\"" + jsonEscaped(e.path) + "\",\"verb\":\"" + verb + "\",\"status\":" +
           std::to_string(e.status) + ",\"outcome\":\"" + outcome + "\",\"ms\":" + ms + ",\"peer\":\"" +
           jsonEscaped(e.caller) + "\"" + (e.written ? "" : ",\"written\":false") + "}";
}

}  // namespace

int main(int argc, char** argv) {
    StopSignals stop;
    signal(SIGPIPE, SIG_IGN);
    const ParsedWorkshopOptions parsed =
        parseWorkshopOptions({argv + 1, argv + argc}, environment("XDG_DATA_HOME"), environment("HOME"));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vandrel-workshop: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const WorkshopOptions& options = parsed.options;
    if (options.help) {
        std::fputs(workshopUsage().c_str(), stdout);
        return 0;
    }
    raiseDescriptorLimit();

    // SQLite: one connection, its requests one at a time, and a second connection that copies the
    // write-ahead log into the file away from the requests. PostgreSQL: a connection for every
    // worker, the database serialising what touches the same room.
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
    std::vector<std::unique_ptr<Service>> services;
    LiveTickets liveTickets;
    const auto closeServices = [&] {
        for (auto& service : services) closeStore(service->store);
    };
    for (int i = 0; i < (shared ? options.threads : 1) && !stop.asked(); ++i) {
        auto service = std::make_unique<Service>();
        service->config.clientVersion = options.clientVersion;
        service->config.clockFromDatabase = shared;
        service->liveTickets = &liveTickets;
        if (const std::string error = openStore(service->store, target); !error.empty()) {
            std::fprintf(stderr, "vandrel-workshop: cannot open the database%s%s: %s\n", shared ? "" : " in ",
                         shared ? "" : options.dataFolder.c_str(), error.c_str());
            closeServices();
            return 1;
        }
        services.push_back(std::move(service));
    }
    if (stop.asked()) {
        closeServices();
        return 0;
    }
    installRivalAi();
    if (!shared) deferCheckpoints(services.front()->store);
    Housekeeping housekeeping;
    if (const std::string failed = housekeeping.start(target, shared); !failed.empty()) {
        std::fprintf(stderr, "vandrel-workshop: cannot open the database twice: %s\n", failed.c_str());
        closeServices();
        return 1;
    }
    const auto stopCheckpoints = [&] { housekeeping.stop(); };

    LogWriter log;
    Metrics metrics;
    DatabaseWatch watch;
    if (const std::string failed = watch.start(target, [&](const std::string& line) { log.write(line); },
                                               [&] { metrics.countDatabaseError("check"); });
        !failed.empty()) {
        std::fprintf(stderr, "vandrel-workshop: cannot open the database for its checks: %s\n", failed.c_str());
        stopCheckpoints();
        closeServices();
        return 1;
    }

    // The network threads only read and write; each request's database work runs on a worker
    // with its own service, so a slow commit holds up no connection but its own.
    WorkerPool workers(int(services.size()), kQueuedPerWorker * services.size());
    const auto busy = [](std::string verb) {
        FrontReply reply = textReply(writeErrorReply("unavailable"));
        reply.verb = std::move(verb);
        reply.outcome = "busy";
        return reply;
    };
    const auto work = [&](FrontAnswer answer, std::string verb, auto job) {
        const bool queued = workers.submit([&services, busy, answer, verb, job = std::move(job)](int worker) mutable {
            answer(worker < 0 ? busy(verb) : job(*services[size_t(worker)]));
        });
        if (!queued) answer(busy(verb));
    };
    HttpFrontSettings front;
    front.host = options.host;
    front.port = options.port;
    front.threads = kNetworkThreads;
    front.trustedProxies = options.trustedProxies;
    front.limits.bodyBytes = kMaxRequestBytes;
    front.limits.requestTimeout = std::chrono::seconds(options.requestTimeoutSeconds);
    front.limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
    front.bodyTooLarge = textReply(writeErrorReply("bad_request"));
    front.bodyTooLarge.outcome = "bad_request";
    // One line per request on standard output and its counters; never its body, whose
    // tickets and keys are secrets, nor the query of a page, which may carry a code.
    front.served = [&](const FrontExchange& e) {
        const std::string verb = e.verb.empty() ? "http" : e.verb;
        const std::string outcome = !e.outcome.empty() ? e.outcome : std::to_string(e.status);
        metrics.countRequest(verb, outcome, e.latency);
        log.write(requestLine(e, verb, outcome));
    };
    HttpFront server(front, [&](FrontRequest request, FrontAnswer answer) {
        const size_t mark = request.target.find('?');
        const std::string path = request.target.substr(0, mark);
        if (request.method == "POST" && path == "/vandrel/v1") {
            std::string verb = verbOfBody(request.body);
            return work(std::move(answer), verb, [&, verb, request = std::move(request)](Service& service) {
                FrontReply reply = textReply(handleRequest(service, request.body, request.caller, wallMilliseconds()));
                reply.verb = verb;
                reply.outcome = outcomeOfReply(reply.body);
                if (reply.outcome == "unavailable") {
                    metrics.countDatabaseError("request");
                    watch.suspect();
                }
                return reply;
            });
        }
        // The pages behind share links; a read of the store for an invite, in its own transaction.
        if (request.method == "GET" && (path == "/Vandrel/" || path == "/Vandrel")) {
            const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
            return work(std::move(answer), "page", [query](Service& service) {
                Page page{503, "Busy"};
                if (beginRequest(service.store)) {
                    page = servePage(service.store, query);
                    commitRequest(service.store);
                }
                return FrontReply{page.status, "text/html; charset=utf-8", std::move(page.html), "page", ""};
            });
        }
        // For a balancer: 200 only while the database answers with the schema this server speaks.
        if (request.method == "GET" && path == "/health") {
            return watch.ask([answer = std::move(answer)](const StoreHealthReport& report, const auto&) {
                const bool ready = report.health == StoreHealth::Ready;
                answer({ready ? 200 : 503, "text/plain", ready ? "ok\n" : report.problem + "\n", "health",
                        ready ? "ok" : "down"});
            });
        }
        if (request.method == "GET" && path == "/metrics") {
            return watch.ask(
                [&, answer = std::move(answer)](const StoreHealthReport& report, const std::optional<RoomCensus>& census) {
                    MetricsGauges gauges;
                    gauges.databaseUp = report.health == StoreHealth::Ready;
                    gauges.census = census;
                    gauges.queueDepth = workers.queued();
                    gauges.queueLimit = kQueuedPerWorker * services.size();
                    gauges.logLinesDropped = log.dropped();
                    answer({200, "text/plain; version=0.0.4", metrics.render(gauges), "metrics", "ok"});
                },
                true);
        }
        answer({404, "text/plain", "Not Found\n", {}, {}});
    });

    std::string listenError;
    const int port = stop.asked() ? -1 : server.listen(listenError);
    if (port < 0) {
        if (!stop.asked())
            std::fprintf(stderr, "vandrel-workshop: cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                         listenError.c_str());
        workers.stop();
        watch.stop();
        log.stop(kStopGrace);
        stopCheckpoints();
        closeServices();
        return stop.asked() ? 0 : 1;
    }
    server.run();
    announce("vandrel-workshop: listening on http://" + options.host + ":" + std::to_string(port) + "/vandrel/v1\n",
             stop);
    stop.wait();
    // No new connections; replies already due go out, queued requests are refused, and the
    // requests being worked on end their transactions before the databases close.
    server.stop(kStopGrace);
    workers.stop();
    watch.stop();
    log.stop(kStopGrace);
    stopCheckpoints();
    closeServices();
    announce("vandrel-workshop: stopped\n", stop);
    return 0;
}

// Simulated pilots on an open-loop schedule: every pilot keeps one HTTP/1.1 connection alive
// to the server and sends what the game sends, when the game would send it (a HELLO every
// 20 s; a POLL every 250 ms in a live match and every second elsewhere; launches, turns and
// rematch votes as its replies call for them). A request is due at its scheduled time and its
// latency runs from then, so a server that falls behind shows as growing latency and errors,
// never as a run that stretches or a rate that quietly drops. A few threads, each an epoll
// loop over its share of the connections, carry them all.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vandrel::bench {

// What a pilot is doing when the run starts; it only sets the first poll's pace, the replies
// set it from then on.
enum class PilotRole { LiveMatch, TurnMatch, Lobby };

struct LoadPilot {
    std::string ticket;  // its seat's ticket, already in a room
    std::string runId;   // its HELLO's run id
    PilotRole role = PilotRole::LiveMatch;
};

struct LoadSettings {
    int port = 0;
    std::vector<LoadPilot> pilots;
    // The run: connect everyone, warm up, then the measured window; requests due in the
    // window are the ones counted.
    std::chrono::milliseconds warmUp{2000};
    std::chrono::milliseconds measured{10000};
    int threads = 4;
    uint32_t seed = 1;
    // Called on the calling thread when the window opens and when it closes.
    std::function<void()> windowOpens, windowCloses;
};

struct VerbFigures {
    int64_t count = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
};

struct LoadFigures {
    double seconds = 0;     // the window
    int64_t offered = 0;    // requests due in the window
    int64_t succeeded = 0;  // of those, answered in time with a reply the game takes
    int64_t failed = 0;     // the rest: error replies, HTTP failures, time-outs, no answer
    std::map<std::string, int64_t> failures;  // by kind
    std::map<std::string, VerbFigures> verbs;  // latency from the due time, answered requests
    // How late the loops took up due requests (the client's own lag), and the CPU the busiest
    // loop thread and all of them used over the window, as shares of one core.
    double lagP99Ms = 0, lagMaxMs = 0;
    double busiestThreadCore = 0, clientCores = 0;
    int connectFailures = 0;
};

// A request not answered this long after it was due has failed (the game gives up then too).
inline constexpr std::chrono::milliseconds kLoadRequestTimeout{5000};

LoadFigures runLoad(const LoadSettings& settings);

// Requests a second one pilot of the role offers on average.
double offeredRateOf(PilotRole role);

}  // namespace vandrel::bench

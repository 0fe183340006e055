// Requests running on workers, polled by their owner on the UI thread without blocking.
#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <utility>

#include "net/server_client.h"

namespace vandrel {

// A worker's result, collected once. An empty one (never started) is never ready.
template <class T>
class PendingResult {
public:
    PendingResult() = default;
    explicit PendingResult(std::future<T> future) : future_(std::move(future)) {}

    bool valid() const { return future_.valid(); }
    // The result once the worker has finished, else none; never waits. After it has yielded a
    // result the object is empty again.
    std::optional<T> poll() {
        if (!future_.valid() || future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return std::nullopt;
        return future_.get();
    }

private:
    std::future<T> future_;
};

// What a presence or online request yields: the reply text, or the ServerError's message.
struct RequestOutcome {
    bool failed = false;
    std::string text;  // the reply, or the error message when failed
    bool operator==(const RequestOutcome&) const = default;
};

using PendingRequest = PendingResult<RequestOutcome>;

// The result of the friends channel: status 1 with the reply, 2 when the request failed and the
// machine is offline, 3 when it failed otherwise (then the body is empty).
struct FriendsChannelReply {
    int32_t status = 0;
    std::string body;
    bool operator==(const FriendsChannelReply&) const = default;
};

// An empty target means the target of the current mode, decided on the worker.
using OptionalTarget = std::optional<ServerTarget>;

// Every channel runs each request on a new detached thread; nothing ever waits for it, so an
// owner dropped with a request in flight (at exit, say) goes at once.
// Presence and online play: the error reaches the poller.
PendingRequest startPresenceRequest(std::string request, OptionalTarget target = std::nullopt);
PendingRequest startOnlineRequest(std::string request, OptionalTarget target = std::nullopt);
// Friends: a failure becomes status 2 or 3 on the worker.
PendingResult<FriendsChannelReply> startFriendsRequest(std::string request, OptionalTarget target = std::nullopt);
// Records: a failure becomes the empty reply on the worker.
PendingResult<std::string> startRecordsRequest(std::string request, OptionalTarget target = std::nullopt);

}  // namespace vandrel

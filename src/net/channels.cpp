#include <thread>

#include "net/pending_request.h"
#include "platform/http_post.h"

namespace vandrel {
namespace {

std::string postTo(const std::string& request, const OptionalTarget& target) {
    return target ? ServerClient::post(request, *target) : ServerClient::post(request);
}

RequestOutcome outcomeOf(const std::string& request, const OptionalTarget& target) {
    try {
        return {false, postTo(request, target)};
    } catch (const ServerError& error) {
        return {true, error.what()};
    }
}

// Runs the work on a detached thread of its own. Nothing ever waits for it: dropping the
// result, or closing the game with the request in flight, returns at once (a future from
// std::async would wait for the request's time-outs, up to about 13 s).
template <class Work>
auto startWorker(Work work) -> PendingResult<decltype(work())> {
    std::promise<decltype(work())> promise;
    PendingResult<decltype(work())> pending(promise.get_future());
    std::thread([promise = std::move(promise), work = std::move(work)]() mutable { promise.set_value(work()); })
        .detach();
    return pending;
}

// A request whose error message reaches the poller.
PendingRequest startOutcomeRequest(std::string request, OptionalTarget target) {
    return startWorker([request = std::move(request), target = std::move(target)] { return outcomeOf(request, target); });
}

}  // namespace

PendingRequest startPresenceRequest(std::string request, OptionalTarget target) {
    return startOutcomeRequest(std::move(request), std::move(target));
}

PendingRequest startOnlineRequest(std::string request, OptionalTarget target) {
    return startOutcomeRequest(std::move(request), std::move(target));
}

PendingResult<FriendsChannelReply> startFriendsRequest(std::string request, OptionalTarget target) {
    return startWorker([request = std::move(request), target = std::move(target)] {
        try {
            return FriendsChannelReply{1, postTo(request, target)};
        } catch (const ServerError&) {
            return FriendsChannelReply{isNetworkOffline() ? 2 : 3, {}};
        }
    });
}

PendingResult<std::string> startRecordsRequest(std::string request, OptionalTarget target) {
    return startWorker([request = std::move(request), target = std::move(target)] {
        try {
            return postTo(request, target);
        } catch (const ServerError&) {
            return std::string();
        }
    });
}

}  // namespace vandrel

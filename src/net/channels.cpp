#include <thread>

#include "net/pending_request.h"
#include "platform/http_post.h"

namespace vandrel {
namespace {

// Each channel keeps its connection between requests. The sessions are never destroyed: a
// detached worker may still be using one while the game exits.
enum class Channel { Presence, Online, Friends, Records };

HttpSession& sessionOf(Channel channel) {
    static HttpSession* const sessions = new HttpSession[4];
    return sessions[int(channel)];
}

std::string postTo(const std::string& request, const OptionalTarget& target, Channel channel) {
    return ServerClient::post(request, target ? *target : ServerClient::modeTarget(), sessionOf(channel));
}

RequestOutcome outcomeOf(const std::string& request, const OptionalTarget& target, Channel channel) {
    try {
        return {false, postTo(request, target, channel)};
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
PendingRequest startOutcomeRequest(std::string request, OptionalTarget target, Channel channel) {
    return startWorker([request = std::move(request), target = std::move(target), channel] {
        return outcomeOf(request, target, channel);
    });
}

}  // namespace

PendingRequest startPresenceRequest(std::string request, OptionalTarget target) {
    return startOutcomeRequest(std::move(request), std::move(target), Channel::Presence);
}

PendingRequest startOnlineRequest(std::string request, OptionalTarget target) {
    return startOutcomeRequest(std::move(request), std::move(target), Channel::Online);
}

PendingResult<FriendsChannelReply> startFriendsRequest(std::string request, OptionalTarget target) {
    return startWorker([request = std::move(request), target = std::move(target)] {
        try {
            return FriendsChannelReply{1, postTo(request, target, Channel::Friends)};
        } catch (const ServerError&) {
            return FriendsChannelReply{isNetworkOffline() ? 2 : 3, {}};
        }
    });
}

PendingResult<std::string> startRecordsRequest(std::string request, OptionalTarget target) {
    return startWorker([request = std::move(request), target = std::move(target)] {
        try {
            return postTo(request, target, Channel::Records);
        } catch (const ServerError&) {
            return std::string();
        }
    });
}

}  // namespace vandrel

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

}  // namespace

PendingRequest startPresenceRequest(std::string request, OptionalTarget target) {
    std::promise<RequestOutcome> promise;
    PendingRequest pending(promise.get_future());
    std::thread([promise = std::move(promise), request = std::move(request), target = std::move(target)]() mutable {
        promise.set_value(outcomeOf(request, target));
    }).detach();
    return pending;
}

PendingRequest startOnlineRequest(std::string request, OptionalTarget target) {
    return PendingRequest(std::async(std::launch::async, [request = std::move(request), target = std::move(target)] {
        return outcomeOf(request, target);
    }));
}

PendingResult<FriendsChannelReply> startFriendsRequest(std::string request, OptionalTarget target) {
    return PendingResult<FriendsChannelReply>(
        std::async(std::launch::async, [request = std::move(request), target = std::move(target)] {
            try {
                return FriendsChannelReply{1, postTo(request, target)};
            } catch (const ServerError&) {
                return FriendsChannelReply{isNetworkOffline() ? 2 : 3, {}};
            }
        }));
}

PendingResult<std::string> startRecordsRequest(std::string request, OptionalTarget target) {
    return PendingResult<std::string>(
        std::async(std::launch::async, [request = std::move(request), target = std::move(target)] {
            try {
                return postTo(request, target);
            } catch (const ServerError&) {
                return std::string();
            }
        }));
}

}  // namespace vandrel

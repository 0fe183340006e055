/*
 * Greets the server from the per-frame update call, with at most one greeting in flight. One
 * timer, nextTime_, paces everything: short steps while a reply is awaited, the long interval
 * after it was collected. A readable version in the reply sets what takeUpdateNotice hands out and
 * allows the goodbye.
 */
#include "net/presence_client.h"

#include "platform/random_source.h"
#include "protocol/error_codes.h"
#include "protocol/presence_messages.h"

namespace vandrel {

namespace {
constexpr int64_t kGreetingInterval = 20000;
constexpr int64_t kPollInterval = 100;
}  // namespace

PresenceClient::PresenceClient(std::string clientVersion, OptionalTarget target)
    : clientVersion_(std::move(clientVersion)), target_(std::move(target)) {}

void PresenceClient::update(int64_t now, const std::string& pilotKey) {
    if (now < nextTime_) return;
    // The full interval holds unless a later step shortens it, so it counts from the collected
    // reply: one collected at 300 ms puts the next greeting at 20300.
    nextTime_ = now + kGreetingInterval;
    if (inFlight_.valid()) {
        const auto outcome = inFlight_.poll();
        if (!outcome) {
            nextTime_ = now + kPollInterval;
            return;
        }
        if (!outcome->failed) readReply(now, outcome->text);
        return;
    }
    if (runId_.empty()) runId_ = makeRandomId();
    keySent_ = !pilotKey.empty() && !keyRefused_;
    inFlight_ = startPresenceRequest(helloRequest(runId_, clientVersion_, keySent_ ? pilotKey : ""), target_);
    nextTime_ = now + kPollInterval;
}

void PresenceClient::readReply(int64_t now, const std::string& text) {
    const auto reply = readPresenceReply(text);
    if (!reply) return;
    // Tested before other errors: the next update greets again without the key, and as keySent_ is
    // then false this branch cannot repeat.
    if (keySent_ && reply->error && presenceRefusesKey(reply->word)) {
        keyRefused_ = true;
        nextTime_ = now;
        return;
    }
    if (reply->error) return;
    const auto offered = parseVersionText(reply->word);
    const auto own = parseVersionText(clientVersion_);
    if (!offered || !own) return;
    versionReceived_ = true;
    newestVersion_ = *offered > *own ? reply->word : std::string();
}

std::string PresenceClient::takeUpdateNotice(bool mayShow) {
    // While mayShow is false nothing is marked as shown, so the notice stays due.
    if (!mayShow || newestVersion_.empty() || newestVersion_ == shownVersion_) return {};
    shownVersion_ = newestVersion_;
    return shownVersion_;
}

void PresenceClient::sayGoodbye() {
    if (!versionReceived_ || inFlight_.valid()) return;
    startPresenceRequest(byeRequest(runId_), target_);
}

}  // namespace vandrel

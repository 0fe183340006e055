// The presence greeting and version check: HELLO every 20 s with this run's id, the client
// version and the pilot key when there is one; "Update available" once per newer version; BYE
// at exit without waiting. It never shows an error: failures only delay the next greeting.
#pragma once

#include <cstdint>
#include <string>

#include "net/pending_request.h"

namespace vandrel {

class PresenceClient {
public:
    explicit PresenceClient(std::string clientVersion, OptionalTarget target = std::nullopt);

    // Every frame: now in monotonic milliseconds, pilotKey possibly empty.
    void update(int64_t now, const std::string& pilotKey);
    // The version to announce, or empty. Called only while no update notice is shown; mayShow
    // is true when the main menu can show a dialog.
    std::string takeUpdateNotice(bool mayShow);
    // At shut-down: BYE on its own thread, abandoned at once.
    void sayGoodbye();

    const std::string& runId() const { return runId_; }
    const std::string& newestVersion() const { return newestVersion_; }
    bool requestInFlight() const { return inFlight_.valid(); }

private:
    void readReply(int64_t now, const std::string& reply);

    std::string clientVersion_;
    OptionalTarget target_;
    std::string runId_;
    std::string newestVersion_;
    std::string shownVersion_;
    PendingRequest inFlight_;
    int64_t nextTime_ = 0;
    bool versionReceived_ = false;
    bool keySent_ = false;
    bool keyRefused_ = false;
};

}  // namespace vandrel

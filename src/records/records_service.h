// The records service: keeps the device's best per level, queues every cleared level's score
// on disk until the game server accepts it, submits the queue in the background with a growing
// back-off, and loads the public level rows and leaderboard pages on request. Polled once per
// frame on the main thread; only the HTTP exchanges run on workers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/pending_request.h"
#include "protocol/records_messages.h"
#include "records/records_files.h"

namespace vandrel {

struct LevelRow {
    int64_t bestTurns = 0;  // the player's best; 0 = none
    int64_t bestShips = 0;
    int64_t recordTurns = 0;  // the public level record; 0 = none
    int64_t recordShips = 0;
    int64_t target = 0;  // turns the server suggests, 0 = none
    std::string holder;
    int32_t holders = 0;
    bool youHold = false;
    bool operator==(const LevelRow&) const = default;
};

class RecordsService {
public:
    // The queue from the pending files; nothing else is read.
    static RecordsService create();

    // A cleared level's score: the result line at once, queued for the server. False when it
    // could not be stored on this device.
    bool recordResult(const PendingScore& score);
    void requestLevelRows(int32_t universe, int32_t difficulty);
    void requestBoard(int32_t universe, int32_t difficulty, bool nearMe);
    // `screensOpen`: the level list, the level detail or the leaderboard is on screen. True when
    // a reply was taken in, so what the screens show may have changed.
    bool pollRecords(int64_t nowMs, bool screensOpen);

    std::vector<PendingScore> queue;
    PendingResult<std::string> submission;
    std::string lastKey;
    std::string resultLine;
    std::string recordLine;
    int64_t nextTry = 0;  // monotonic milliseconds
    int32_t backoff = 5;  // seconds
    std::string pilotKey;
    int32_t boardUniverse = 0;
    int32_t boardDifficulty = 1;
    bool wantRows = false;
    bool nearMe = false;
    bool requestWanted = false;
    int32_t generation = 0;
    int32_t sentGeneration = 0;
    PendingResult<std::string> query;
    std::vector<LevelRow> levelRows;  // index = level; index 0 stays empty
    bool rowsLoaded = false;
    std::optional<Board> board;
    int32_t boardsTaken = 0;  // boards read from replies so far: a screen can tell a new one
    std::string errorText;
    // Where the requests go; none means the server of the current mode.
    OptionalTarget target;

private:
    void takeSubmissionReply(const std::string& reply, int64_t nowMs, bool screensOpen);
    void takeQueryReply(const std::string& reply);
    bool readRecordsRows(const std::string& reply);
};

}  // namespace vandrel

/*
 * Runs two independent exchanges with the server: one submits the front of the score queue, the
 * other fetches level rows or a board for the screens. recordResult and the two request methods
 * start no exchange themselves; they set fields that pollRecords later acts on, after it has taken
 * in finished replies. generation guards the query side: a new request raises it, and a reply is
 * used only if it still equals the value noted at sending. A better result found in a server reply
 * is also stored as this device's best.
 */
#include "records/records_service.h"

#include <algorithm>

#include "records/result_lines.h"
#include "storage/data_folder.h"
#include "storage/pilot_profile.h"

namespace vandrel {

namespace {

// Waits between failed submissions run 5, 10, 20, 40, 80 and then 120 seconds, since doubling 80
// would pass this cap.
constexpr int32_t kMaxBackoffSeconds = 120;
// A pilot key that cannot be loaded holds submissions back for this fixed time and leaves the
// back-off as it is.
constexpr int64_t kPilotKeyRetryMs = 30'000;

// Keeps the level's identity and swaps in another result, because storeDeviceBest takes a whole
// score.
PendingScore bestAsScore(const PendingScore& of, LevelResult result) {
    PendingScore best = of;
    best.turns = result.turns;
    best.ships = result.ships;
    return best;
}

}  // namespace

RecordsService RecordsService::create() {
    RecordsService service;
    service.queue = loadPendingScores();
    return service;
}

// The old best is read before storeDeviceBest can replace it; otherwise the score would be
// compared with itself. lastKey remembers which score the result panel shows, so a later server
// reply can refine that line. The score joins the queue in memory even when its file could not be
// written, so it can still be submitted in this session.
bool RecordsService::recordResult(const PendingScore& score) {
    const std::vector<LevelResult> bests = loadDeviceBests(score.universe, score.difficulty);
    const LevelResult old = size_t(score.level) < bests.size() ? bests[size_t(score.level)] : LevelResult{};
    resultLine = vandrel::resultLine(score, old);
    recordLine.clear();
    lastKey = scoreKey(score);
    const std::filesystem::path pending = pendingScorePath(score);
    const bool queued = !pending.empty() && touchFile(pending);
    // A score that does not beat the old best counts as success with nothing to store: after 31
    // turns and 208 ships, a result of 31 turns and 190 ships writes no best file.
    const bool best = !isBetter({score.turns, score.ships}, old) || storeDeviceBest(score);
    queue.push_back(score);
    return queued && best;
}

// The rows start with the device's own bests, so the list has something to show until the reply
// arrives. The reply must later fit this number of rows.
void RecordsService::requestLevelRows(int32_t universe, int32_t difficulty) {
    boardUniverse = universe;
    boardDifficulty = difficulty;
    nearMe = false;
    wantRows = true;
    requestWanted = true;
    ++generation;
    rowsLoaded = false;
    board.reset();
    errorText.clear();
    const std::vector<LevelResult> bests = loadDeviceBests(universe, difficulty);
    levelRows.assign(bests.size(), LevelRow{});
    for (size_t level = 1; level < bests.size(); ++level) {
        levelRows[level].bestTurns = bests[level].turns;
        levelRows[level].bestShips = bests[level].ships;
    }
}

void RecordsService::requestBoard(int32_t universe, int32_t difficulty, bool near) {
    boardUniverse = universe;
    boardDifficulty = difficulty;
    nearMe = near;
    wantRows = false;
    requestWanted = true;
    ++generation;
    board.reset();
    errorText.clear();
}

// The reply belongs to the front of the queue: new scores are added at the back, and the front is
// erased only here, after its reply.
void RecordsService::takeSubmissionReply(const std::string& reply, int64_t nowMs, bool screensOpen) {
    if (queue.empty()) return;
    const PendingScore f = queue.front();
    const std::optional<SavedReply> saved = readSavedReply(reply, f.universeCode);
    if (!saved) {
        // The score stays at the front and keeps its file. The current back-off is used first and
        // doubled afterwards, so the first wait is 5 seconds.
        nextTry = nowMs + int64_t(backoff) * 1000;
        backoff = std::min(2 * backoff, kMaxBackoffSeconds);
        return;
    }
    if (!saved->plain) {
        const LevelResult known{saved->bestTurns, saved->bestShips};
        // The panel may by now show a newer score than the one being answered, and then its lines
        // stay as they are.
        if (scoreKey(f) == lastKey) {
            resultLine = vandrel::resultLine(f, known);
            recordLine = vandrel::recordLine(saved->status, saved->holder, saved->holderCount);
        }
        // A better result made elsewhere becomes this device's best too.
        if (isBetter(known, {f.turns, f.ships})) storeDeviceBest(bestAsScore(f, known));
    }
    // create() fills the queue from these files, so the file goes once the server has the score;
    // if it stayed, the score would be submitted again after the next start.
    const std::filesystem::path pending = pendingScorePath(f);
    if (!pending.empty()) removeFile(pending);
    // The rows or board on screen may predate this score. Raising generation also discards a query
    // already under way, whose answer could lack it.
    if (screensOpen && f.universe == boardUniverse && f.difficulty == boardDifficulty) {
        ++generation;
        requestWanted = true;
    }
    queue.erase(queue.begin());
    backoff = 5;
}

// Fills a separate set of rows and swaps it in at the end, so a reply that fails to read leaves
// the device's rows in place.
bool RecordsService::readRecordsRows(const std::string& reply) {
    const int32_t levels = levelCount(boardUniverse);
    const auto groups = readRecordsReply(reply, levels);
    if (!groups) return false;
    std::vector<LevelRow> rows(levelRows.size());
    for (const RecordsGroup& g : *groups) {
        if (size_t(g.level) >= rows.size()) return false;
        LevelRow& row = rows[size_t(g.level)];
        row.bestTurns = g.yourTurns;
        row.bestShips = g.yourShips;
        row.target = g.target;
        row.recordTurns = g.recordTurns;
        row.recordShips = g.recordShips;
        row.holder = g.holder;
        row.holders = g.holders;
        row.youHold = g.youHold;
    }
    // The better of the server's and the device's result wins for each level. With 31 turns and
    // 200 ships here and 31 turns and 208 ships there, the server's is shown and stored; the other
    // way round, the device's replaces it in the row.
    for (size_t level = 1; level < rows.size(); ++level) {
        LevelRow& row = rows[level];
        const LevelResult server{row.bestTurns, row.bestShips};
        const LevelResult device{levelRows[level].bestTurns, levelRows[level].bestShips};
        if (isBetter(server, device)) {
            PendingScore best;
            best.universe = boardUniverse;
            best.universeCode = universeCode(boardUniverse);
            best.difficulty = boardDifficulty;
            best.level = int32_t(level);
            storeDeviceBest(bestAsScore(best, server));
        } else {
            row.bestTurns = device.turns;
            row.bestShips = device.ships;
        }
    }
    levelRows = std::move(rows);
    rowsLoaded = true;
    return true;
}

// wantRows still describes the query that was sent, because pollRecords passes on a reply only
// when generation has not moved since.
void RecordsService::takeQueryReply(const std::string& reply) {
    if (wantRows) {
        errorText = readRecordsRows(reply) ? "" : "Public records unavailable";
        return;
    }
    std::optional<Board> read = readBoard(reply);
    if (!read) {
        errorText = "Leaderboard unavailable. Try again when online.";
        return;
    }
    errorText.clear();
    board = std::move(read);
    ++boardsTaken;
}

bool RecordsService::pollRecords(int64_t nowMs, bool screensOpen) {
    bool took = false;
    if (std::optional<std::string> reply = submission.poll()) {
        takeSubmissionReply(*reply, nowMs, screensOpen);
        took = true;
    }
    if (std::optional<std::string> reply = query.poll()) {
        if (screensOpen && generation == sentGeneration) takeQueryReply(*reply);
        took = true;
    }

    // Worked out after the replies are taken, so it sees the shortened queue or the new nextTry.
    // The back-off delays submissions only, not queries.
    const bool submitDue = !queue.empty() && !submission.valid() && nowMs >= nextTry;
    const bool queryDue = screensOpen && requestWanted && !query.valid();
    if (!submitDue && !queryDue) return took;
    if (pilotKey.empty()) pilotKey = PilotProfile::loadKey(true);
    if (pilotKey.empty()) {
        // Without a key neither request can be built. A queued score waits for nextTry, while a
        // wanted query is given up with a message.
        nextTry = nowMs + kPilotKeyRetryMs;
        if (queryDue) {
            errorText = "Could not open this device's pilot profile.";
            requestWanted = false;
        }
        return true;
    }
    if (submitDue) {
        const PendingScore& f = queue.front();
        submission = startRecordsRequest(score2Request(pilotKey, f.universeCode, f.difficulty, f.level, f.turns, f.ships),
                                         target);
    }
    if (queryDue) {
        // Noted at sending, so that any later request makes this reply stale.
        sentGeneration = generation;
        requestWanted = false;
        const int32_t code = universeCode(boardUniverse);
        query = startRecordsRequest(wantRows ? recordsRequest(pilotKey, code, boardDifficulty)
                                             : board2Request(pilotKey, code, boardDifficulty, nearMe),
                                    target);
    }
    return took;
}

}  // namespace vandrel

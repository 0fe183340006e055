/*
 * Answers score reports, the list of level records and the points board for one universe and
 * difficulty. A score passes range checks and both rate limits before its pilot is looked up or
 * made. The old best and the record holders are read before the new best is stored, as the reply
 * compares the score with them. The two reading requests look the pilot up by key without making
 * one, so an unknown key still gets an answer, without results of its own.
 */
#include <algorithm>

#include "campaign/catalogue.h"
#include "server/pilots.h"
#include "server/rate_limits.h"

namespace vandrel {

namespace {

// Fewer turns, then more ships.
bool better(const LevelResult& a, const LevelResult& b) {
    return a.turns < b.turns || (a.turns == b.turns && a.ships > b.ships);
}

// The universe of a universe code and the difficulty; the level is checked by the caller.
std::optional<LevelSlot> slotOf(const ServerRequest& r) {
    const int32_t universe = universeFromCode(r.universeCode);
    if (universe == 0) return std::nullopt;
    return LevelSlot{universe, r.difficulty, r.level};
}

std::vector<RecordHolder> othersThan(std::vector<RecordHolder> holders, int64_t pilot) {
    holders.erase(std::remove_if(holders.begin(), holders.end(), [&](const RecordHolder& h) { return h.pilot == pilot; }),
                  holders.end());
    return holders;
}

}  // namespace

Outcome scoreRequest(Store& store, const ServerRequest& r, std::string_view address, int64_t nowMs) {
    const auto slot = slotOf(r);
    if (!slot || r.level > levelCount(slot->universe) || r.ships > kMaxScoreShips) return refuse(kBadRequest);
    if (auto refused = checkLimit(store, kScoresPerAddress, address, nowMs)) return *refused;
    if (auto refused = checkLimit(store, kScoresPerKey, r.pilotKey, nowMs)) return *refused;
    const KnownPilot known = ensurePilot(store, r.pilotKey, address, nowMs);
    if (!known.pilot) return known.refusal;
    const auto& me = known.pilot;
    const LevelResult score{r.turns, r.ships};
    const auto previous = pilotBest(store, me->id, *slot);
    // Read before storeBest: afterwards the new score could itself be the record, and a new record
    // would look like a tie.
    const std::vector<RecordHolder> holders = levelRecordHolders(store, *slot);

    SavedReply saved;
    if (previous) {
        saved.bestTurns = previous->turns;
        saved.bestShips = previous->ships;
    }
    saved.status = "NONE";
    saved.holder = "-";
    // A first result is stored as it is; later ones need fewer turns, or equal turns with more
    // ships: 12 turns and 40 ships beat 12 and 35.
    const bool improves = !previous || better(score, *previous);
    if (improves) {
        const int64_t points = levelPoints({slot->universe, slot->level}, score.turns);
        if (!storeBest(store, me->id, *slot, score, points, nowMs)) return unavailable();
    }
    if (holders.empty()) {
        saved.status = "FIRST";
    } else if (better(score, holders.front().result)) {
        // A sole holder who beats their own record gets IMPROVED; when somebody else held it too,
        // it is TAKEN and names the first of the others.
        const auto others = othersThan(holders, me->id);
        saved.status = others.empty() ? "IMPROVED" : "TAKEN";
        if (!others.empty()) {
            saved.holder = others.front().name;
            saved.holderCount = int32_t(others.size());
        }
    } else if (improves && score == holders.front().result) {
        // The front() below relies on others not being empty: the score improves on this pilot's
        // best and equals the record, so the pilot was not yet among the holders.
        const auto others = othersThan(holders, me->id);
        saved.status = "TIED";
        saved.holder = others.front().name;
        saved.holderCount = int32_t(others.size());
    }
    return {writeSavedReply(saved), true};
}

Outcome levelRecordsRequest(Store& store, const ServerRequest& r) {
    const auto slot = slotOf(r);
    if (!slot) return refuse(kBadRequest);
    const auto me = pilotByKey(store, r.pilotKey);
    std::vector<RecordsGroup> groups;
    for (const int32_t level : levelsWithRecords(store, slot->universe, slot->difficulty)) {
        const LevelSlot at{slot->universe, slot->difficulty, level};
        const std::vector<RecordHolder> holders = levelRecordHolders(store, at);
        if (holders.empty()) continue;
        RecordsGroup g;
        g.level = level;
        g.recordTurns = holders.front().result.turns;
        g.recordShips = holders.front().result.ships;
        g.holder = holders.front().name;
        g.holders = int32_t(holders.size());
        if (me) {
            if (const auto best = pilotBest(store, me->id, at)) {
                g.yourTurns = best->turns;
                g.yourShips = best->ships;
                // A target is given for fewer turns alone: a record of 12 against a best of 15
                // gives 12, while equal turns with fewer ships give none.
                if (g.recordTurns < best->turns) g.target = g.recordTurns;
            }
            g.youHold = std::any_of(holders.begin(), holders.end(), [&](const RecordHolder& h) { return h.pilot == me->id; });
        }
        groups.push_back(std::move(g));
    }
    return {writeRecordsReply(groups), true};
}

Outcome boardRequest(Store& store, const ServerRequest& r) {
    const auto slot = slotOf(r);
    if (!slot) return refuse(kBadRequest);
    const auto me = pilotByKey(store, r.pilotKey);
    const int64_t total = boardSize(store, slot->universe, slot->difficulty);
    std::optional<int64_t> mine;
    if (me) mine = boardPlace(store, me->id, slot->universe, slot->difficulty);
    int64_t first = 0, count = 100;
    if (r.near && mine) {
        // Up to 50 places either side, shifted at the ends to keep 101 when there are as many.
        const int64_t last = std::min(total, std::max<int64_t>(*mine, 50) - 50 + int64_t(kMaxBoardRows));
        // With 101 rows and 500 pilots, zero-based place 200 gives last 251 and first 150; place
        // 10 gives 101 and 0; place 490 gives 500 and 399. A board shorter than the window starts
        // at 0.
        first = std::max<int64_t>(0, last - int64_t(kMaxBoardRows));
        count = last - first;
    }
    Board board;
    board.total = int32_t(total);
    board.offset = int32_t(std::min(first, total));
    // Zero-based like first, so the increment before use makes the rank one-based.
    int64_t place = first;
    for (const BoardEntry& e : boardSlice(store, slot->universe, slot->difficulty, first, count)) {
        const bool isMe = me && e.pilot == me->id;
        board.rows.push_back({int32_t(++place), e.name, e.cleared, e.points, e.ships, isMe});
        if (isMe) board.me = board.rows.back();
    }
    if (mine) {
        board.myRank = int32_t(*mine + 1);
        // The pilot's own row may lie outside the slice sent; it is then fetched alone, so the
        // reply has it in either case.
        if (board.me.rank != board.myRank) {
            const auto own = boardSlice(store, slot->universe, slot->difficulty, *mine, 1);
            if (own.empty()) return unavailable();
            board.me = {board.myRank, own[0].name, own[0].cleared, own[0].points, own[0].ships, true};
        }
    }
    return {writeBoardReply(board), true};
}

}  // namespace vandrel

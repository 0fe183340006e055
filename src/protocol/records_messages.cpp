/*
 * Writes the records requests and reads their replies as a stream of words with no regard to line
 * ends. The readers pull typed words through Words in a fixed order and return none at the first
 * one that doesn't fit, so a partly filled result never gets out. Repeated groups are read until
 * atEnd reports that no word is left. The range of a later field can depend on an earlier one,
 * such as the board's total.
 */
#include "protocol/records_messages.h"

#include "protocol/request_text.h"
#include "protocol/server_reply.h"

namespace vandrel {

namespace {

constexpr size_t kMaxNameBytes = 16;

// Typed reads from the reply's word stream; every one fails on a missing or broken word.
class Words {
public:
    explicit Words(std::string_view text) : reply_(text) {}
    // Finds the end by reading one word ahead and keeping it for the next word() call. Calling
    // this twice in a row therefore loses nothing.
    bool atEnd() {
        if (!peeked_) peeked_ = reply_.word();
        return !peeked_;
    }
    // The typed reads below go through here, not straight to reply_, because a word held by atEnd
    // would otherwise be skipped.
    std::optional<std::string_view> word() {
        if (!peeked_) return reply_.word();
        const auto w = peeked_;
        peeked_.reset();
        return w;
    }
    // The word is used up even when it doesn't match, so a caller can't try a second keyword on
    // it.
    bool keyword(std::string_view expected) {
        const auto w = word();
        return w && *w == expected;
    }
    bool int32(int32_t& out, int64_t lo, int64_t hi) {
        const auto w = word();
        const auto v = w ? parseInt32(*w) : std::nullopt;
        // out is written only after the range check, so it keeps its old value on failure. Both
        // bounds are included.
        if (!v || *v < lo || *v > hi) return false;
        out = *v;
        return true;
    }
    bool int64(int64_t& out, int64_t lo) {
        const auto w = word();
        const auto v = w ? parseInt64(*w) : std::nullopt;
        if (!v || *v < lo) return false;
        out = *v;
        return true;
    }
    bool name(std::string& out) {
        const auto w = word();
        if (!w || w->size() > kMaxNameBytes) return false;
        out = std::string(*w);
        return true;
    }
    bool flag(bool& out) {
        const auto w = word();
        if (!w || (*w != "0" && *w != "1")) return false;
        out = *w == "1";
        return true;
    }

private:
    ServerReply reply_;
    std::optional<std::string_view> peeked_;
};

RequestText recordsFields(std::string_view verb, std::string_view pilotKey, int32_t universeCode, int32_t difficulty) {
    RequestText text(verb);
    text.field(pilotKey).field(int64_t(universeCode)).field(int64_t(difficulty));
    return text;
}

// name, cleared, points, ships, isMe of a board row.
bool readBoardRowTail(Words& in, BoardRow& row) {
    return in.name(row.pilotName) && in.int32(row.cleared, 1, INT32_MAX) && in.int64(row.points, 0) &&
           in.int64(row.ships, 0) && in.flag(row.isMe);
}

}  // namespace

std::string score2Request(std::string_view pilotKey, int32_t universeCode, int32_t difficulty, int32_t level,
                          int64_t turns, int64_t ships) {
    return recordsFields("SCORE2", pilotKey, universeCode, difficulty).field(int64_t(level)).field(turns).field(ships).text();
}

std::string recordsRequest(std::string_view pilotKey, int32_t universeCode, int32_t difficulty) {
    return recordsFields("RECORDS", pilotKey, universeCode, difficulty).text();
}

std::string board2Request(std::string_view pilotKey, int32_t universeCode, int32_t difficulty, bool near) {
    return recordsFields("BOARD2", pilotKey, universeCode, difficulty).field(near ? "NEAR" : "TOP").text();
}

std::optional<SavedReply> readSavedReply(std::string_view text, int32_t universeCode) {
    SavedReply reply;
    // The whole text is compared, line feed included. Any other text goes on to the SAVED2 layout,
    // where a bare "SAVED" fails on the keyword.
    if (universeCode == 3 && text == "SAVED\n") {
        reply.plain = true;
        return reply;
    }
    Words in(text);
    if (!in.keyword("SAVED2") || !in.int64(reply.bestTurns, 0) || !in.int64(reply.bestShips, 0)) return std::nullopt;
    // "SAVED2 12 340 TIED Ann 2" gives bestTurns 12, bestShips 340, status TIED, holder Ann and
    // holderCount 2. The status word isn't checked against a list, so unknown ones pass through.
    const auto status = in.word();
    const auto holder = in.word();
    if (!status || !holder || !in.int32(reply.holderCount, 0, INT32_MAX)) return std::nullopt;
    reply.status = std::string(*status);
    reply.holder = std::string(*holder);
    return reply;
}

std::optional<std::vector<RecordsGroup>> readRecordsReply(std::string_view text, int32_t levelCount) {
    Words in(text);
    if (!in.keyword("RECORDS")) return std::nullopt;
    std::vector<RecordsGroup> groups;
    // The extra entry lets a level index the vector directly, with index 0 unused. A zero or
    // negative levelCount leaves one entry, and then no level can pass the range check below.
    std::vector<bool> seen(size_t(levelCount > 0 ? levelCount : 0) + 1, false);
    while (!in.atEnd()) {
        RecordsGroup g;
        // The range check has to stand before the seen lookup, since it keeps the index inside the
        // vector. A repeated level fails the whole reply.
        if (!in.keyword("LEVEL") || !in.int32(g.level, 1, levelCount) || seen[size_t(g.level)]) return std::nullopt;
        seen[size_t(g.level)] = true;
        if (!in.int64(g.yourTurns, 0) || !in.int64(g.yourShips, 0) || !in.int64(g.target, 0) ||
            !in.int64(g.recordTurns, 1) || !in.int64(g.recordShips, 0) || !in.name(g.holder) ||
            !in.int32(g.holders, 1, INT32_MAX) || !in.flag(g.youHold))
            return std::nullopt;
        groups.push_back(std::move(g));
    }
    return groups;
}

std::optional<Board> readBoard(std::string_view text) {
    Words in(text);
    Board board;
    // total is read first because it bounds offset. A negative total is refused by this step too,
    // as no offset lies between 0 and a negative number.
    if (!in.keyword("BOARD") || !in.int32(board.total, INT32_MIN, INT32_MAX) ||
        !in.int32(board.offset, 0, board.total) || !in.keyword("ME") || !in.int32(board.myRank, 0, INT32_MAX))
        return std::nullopt;
    if (board.myRank > 0) {
        // The ME part carries its rank only once, as myRank, so it is copied into the row. With
        // rank 0 no row fields follow, and the next word must be ROW or the end.
        board.me.rank = board.myRank;
        if (!readBoardRowTail(in, board.me) || !board.me.isMe) return std::nullopt;
    }
    while (!in.atEnd()) {
        BoardRow row;
        // The size is tested before another row is read, so kMaxBoardRows rows are accepted and
        // one more fails the reply.
        if (board.rows.size() == kMaxBoardRows || !in.keyword("ROW") || !in.int32(row.rank, 1, board.total) ||
            !readBoardRowTail(in, row))
            return std::nullopt;
        board.rows.push_back(std::move(row));
    }
    // Rows start after offset places, so with total 10 and offset 8 at most two can follow.
    if (int64_t(board.rows.size()) > int64_t(board.total) - board.offset) return std::nullopt;
    return board;
}

}  // namespace vandrel

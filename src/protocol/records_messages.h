// The records exchange: SCORE2, RECORDS and BOARD2 requests and the SAVED2 (or SAVED), RECORDS
// and BOARD replies. Replies are read as one stream of words; any broken field fails the whole
// reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

std::string score2Request(std::string_view pilotKey, int32_t universeCode, int32_t difficulty, int32_t level,
                          int64_t turns, int64_t ships);
std::string recordsRequest(std::string_view pilotKey, int32_t universeCode, int32_t difficulty);
std::string board2Request(std::string_view pilotKey, int32_t universeCode, int32_t difficulty, bool near);

struct SavedReply {
    bool plain = false;  // the bare "SAVED" answer: accepted, no record information
    int64_t bestTurns = 0, bestShips = 0;  // the pilot's best before this score (0 0 when none)
    std::string status;                    // "FIRST", "IMPROVED", "TAKEN", "TIED", other: no change
    std::string holder;                    // previous holders (TAKEN) or the other holders (TIED)
    int32_t holderCount = 0;
    bool operator==(const SavedReply&) const = default;
};
// The bare "SAVED" and a line feed is accepted only for universe code 3.
std::optional<SavedReply> readSavedReply(std::string_view text, int32_t universeCode);

struct RecordsGroup {
    int32_t level = 0;
    int64_t yourTurns = 0, yourShips = 0;
    int64_t target = 0;  // turns suggested to beat, 0 = none
    int64_t recordTurns = 0, recordShips = 0;
    std::string holder;
    int32_t holders = 0;
    bool youHold = false;
    bool operator==(const RecordsGroup&) const = default;
};
// Levels 1..levelCount, each at most once.
std::optional<std::vector<RecordsGroup>> readRecordsReply(std::string_view text, int32_t levelCount);

struct BoardRow {
    int32_t rank = 0;
    std::string pilotName;
    int32_t cleared = 0;
    int64_t points = 0;  // hundredths
    int64_t ships = 0;
    bool isMe = false;
    bool operator==(const BoardRow&) const = default;
};

inline constexpr size_t kMaxBoardRows = 101;

struct Board {
    int32_t total = 0;
    int32_t offset = 0;  // the rows start at place offset + 1
    int32_t myRank = 0;  // 0: the player is not ranked
    BoardRow me;         // when myRank > 0
    std::vector<BoardRow> rows;
    bool operator==(const Board&) const = default;
};
std::optional<Board> readBoard(std::string_view text);

}  // namespace vandrel

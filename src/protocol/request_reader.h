// The server end of the request lines: one line of text read into a checked request record.
// Any fault in the syntax or a field gives no request at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/online_messages.h"
#include "sim/records.h"

namespace vandrel {

enum class RequestVerb { Hello, Bye, Quick, Join, Create, Start, Poll, Leave, Turn, Launch, Again, Social, Score2, Records, Board2 };

// The friends requests carried inside SOCIAL.
enum class SocialVerb { List, Invite, Add, Remove, Send, Dismiss, Name };

struct ServerRequest {
    RequestVerb verb = RequestVerb::Poll;
    std::string runId, clientVersion, pilotKey;  // HELLO, BYE
    std::string ticket;                          // every online request
    bool live = false;                           // QUICK
    std::string roomCode;                        // JOIN
    RoomSettings settings;                       // CREATE (mapCode empty: a random map)
    bool lobby = false;                          // JOIN, CREATE: the word "lobby" was there
    std::string pilotName;                       // JOIN, CREATE (may be empty)
    int32_t matchNumber = 0, turnNumber = 0;     // TURN, LAUNCH, AGAIN
    int32_t sequence = 0;                        // LAUNCH
    std::vector<TurnOrder> orders;             // TURN; LAUNCH holds its one order here
    // SOCIAL, SCORE2, RECORDS and BOARD2 carry the pilot key first (in pilotKey).
    SocialVerb social = SocialVerb::List;
    std::string friendCode;                      // INVITE, ADD, REMOVE, SEND
    std::string mapCode;                         // SEND (read as a map by the service)
    int32_t mailId = 0;                          // DISMISS
    int32_t universeCode = 0, difficulty = 0;    // SCORE2, RECORDS, BOARD2
    int32_t level = 0;                           // SCORE2
    int64_t turns = 0, ships = 0;                // SCORE2
    bool near = false;                           // BOARD2: "NEAR" rather than "TOP"
};

inline constexpr size_t kMaxRequestBytes = 4096;

// 32 lowercase hexadecimal characters (tickets, run ids, pilot keys).
bool isHexId(std::string_view text);
// 1 to 16 of A-Z, a-z, 0-9, "-" and "_".
bool isPilotName(std::string_view text);
// Three decimal numbers of 1 to 6 digits joined by ".".
bool isVersionText(std::string_view text);
// A plain decimal 32-bit integer: "-" only for negatives, no sign or leading zeros otherwise.
std::optional<int32_t> readPlainInt(std::string_view text);
std::optional<int64_t> readPlainInt64(std::string_view text);
// Exactly 8 decimal digits.
bool isFriendCode(std::string_view text);

std::optional<ServerRequest> readRequest(std::string_view line);
// word is one of the request verbs (HELLO, POLL, ...).
bool isRequestVerb(std::string_view word);

}  // namespace vandrel

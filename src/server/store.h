// The server's storage: plain functions over one database connection, either an SQLite file
// (WAL; the default, for one machine) or a PostgreSQL server that several server processes
// share. Prepared statements only, every value a parameter. Every request runs inside one
// transaction, begun and ended by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/room.h"

// Tickets and pilot keys reach these functions as their stored ids (server/stored_id.h).

struct sqlite3;
struct pg_conn;

namespace vandrel {

inline constexpr int32_t kStoreSchemaVersion = 3;

struct StoreStatements;

enum class StoreKind { SQLite, PostgreSQL };

struct Store {
    StoreKind kind = StoreKind::SQLite;
    sqlite3* db = nullptr;
    pg_conn* pg = nullptr;
    StoreStatements* statements = nullptr;
};

// A "postgresql://" or "postgres://" connection URL names a PostgreSQL database.
bool isPostgresTarget(std::string_view target);

// Opens the database (an SQLite file is created when missing; a PostgreSQL database must
// exist) and brings its schema to this version. Returns an empty text on success, else what
// went wrong (never the connection URL, which may carry a password).
std::string openStore(Store& store, const std::string& target);
void closeStore(Store& store);

// The database's own clock in milliseconds since 1970, so that every server process on one
// database agrees on "now"; -1 when the database cannot answer.
int64_t databaseNowMs(Store& store);
// The id the last insert of this connection gave its new row.
int64_t insertedId(Store& store);

// SQLite only (no-ops on PostgreSQL): leaves the copying of the write-ahead log into the database (and its disk sync) to
// checkpointStore, called from another connection away from the requests.
void deferCheckpoints(Store& store);
bool checkpointStore(Store& store);

// Whether the database answers and holds the schema this server speaks, asked outside any
// request's transaction (a lost PostgreSQL connection is connected again first).
enum class StoreHealth { Ready, Unreachable, OtherSchema };
struct StoreHealthReport {
    StoreHealth health = StoreHealth::Unreachable;
    int64_t schemaVersion = 0;  // what the database holds, when it answered
    std::string problem;        // empty when ready
};
StoreHealthReport checkStore(Store& store);

// Rooms by status and the human seats in them (RoomStatus order), read outside any request.
struct RoomCensus {
    int64_t rooms[4] = {};
    int64_t players[4] = {};
};
std::optional<RoomCensus> roomCensus(Store& store);

// Transactions: on SQLite begin takes the write lock at once, so two server processes on one
// file serialise their requests; on PostgreSQL the loads of a room lock its row until the end
// of the transaction, so requests for one room serialise and others run side by side. A begin
// on a PostgreSQL connection that was lost first connects again. On PostgreSQL the BEGIN and
// the writes whose results nothing reads at once (a room's update, a HELLO, the clock's beat)
// travel with the next statement or the COMMIT, so their failures show there; the request
// fails all the same.
bool beginRequest(Store& store);
bool commitRequest(Store& store);
void rollbackRequest(Store& store);

std::optional<Room> loadRoomByTicket(Store& store, std::string_view ticket);
// The same room without taking its lock, for a request that may find nothing to change (on
// SQLite every request holds the database's write lock anyway).
std::optional<Room> peekRoomByTicket(Store& store, std::string_view ticket);

// The service clock's row (server/service_clock.h says what it means), with the database's
// own time of the reading; beatMs is -1 before any server refreshed it.
struct ServiceClockRow {
    int64_t databaseNowMs = -1;
    int64_t beatMs = -1;
    int64_t creditMs = 0;
    int64_t resumedMs = 0;
};
std::optional<ServiceClockRow> loadServiceClock(Store& store);
// Refreshes the beat at wallMs (a beat from a server behind another one's is left out); after
// a silence longer than outageAfterMs the rest of the silence is credited as an outage.
bool beatServiceClock(Store& store, int64_t wallMs, int64_t outageAfterMs);
std::optional<Room> loadRoomByCode(Store& store, std::string_view code);
// The oldest waiting Quick Match room of the mode with an id above afterId.
std::optional<Room> nextQuickSeeker(Store& store, bool live, int64_t afterId);
// The room's tickets as the tickets table keeps them (its human seats', sorted).
std::vector<std::string> roomTickets(const Room& room);
// Inserts (id 0) or replaces the room and its tickets; a new room gets its id. storedTickets:
// roomTickets of the room as it was loaded in this transaction, which spares reading them.
bool saveRoom(Store& store, Room& room, int64_t nowMs, const std::vector<std::string>* storedTickets = nullptr);
bool deleteRoom(Store& store, int64_t id);
bool roomCodeInUse(Store& store, std::string_view code);
bool ticketInUse(Store& store, std::string_view ticket);
// Rooms no request has touched since beforeMs. A room's touch time is kept only to this grain:
// it may be up to this much older than its last save.
inline constexpr int64_t kRoomTouchGrainMs = 10000;
std::vector<int64_t> untouchedRooms(Store& store, int64_t beforeMs);

// Uses counted per counter (what is counted and for whom, as one text) over a window. A
// counter is locked until the end of the transaction before it is counted, so concurrent
// requests for one counter count each other; recording a use forgets that counter's uses
// before forgetBeforeMs, and forgetAttempts every counter's.
bool lockAttempts(Store& store, std::string_view counter);
int64_t countAttempts(Store& store, std::string_view counter, int64_t sinceMs);
bool recordAttempt(Store& store, std::string_view counter, int64_t nowMs, int64_t forgetBeforeMs);
bool forgetAttempts(Store& store, int64_t beforeMs);

bool recordHello(Store& store, std::string_view runId, std::string_view pilotKey, int64_t nowMs);
bool recordBye(Store& store, std::string_view runId);
bool forgetHellos(Store& store, int64_t beforeMs);
// The key's last HELLO came within 60 s of now and no BYE followed it.
bool pilotOnline(Store& store, std::string_view pilotKey, int64_t nowMs);

// Pilots, known by their key's stored id, with a unique friend code and a name.
struct PilotRow {
    int64_t id = 0;
    std::string friendCode;
    std::string name;
};
std::optional<PilotRow> pilotByKey(Store& store, std::string_view pilotKey);
std::optional<PilotRow> pilotByCode(Store& store, std::string_view friendCode);
// Inserts the pilot (its code and name set by the caller) and gives it its id.
bool insertPilot(Store& store, std::string_view pilotKey, PilotRow& pilot);
bool renamePilot(Store& store, int64_t pilot, std::string_view name);

// A friend request from one pilot to another; accepted, the two are friends.
struct FriendLink {
    int64_t id = 0;
    int64_t from = 0, to = 0;
    bool accepted = false;
};
std::optional<FriendLink> friendLinkBetween(Store& store, int64_t a, int64_t b);
bool insertFriendRequest(Store& store, int64_t from, int64_t to);
bool acceptFriendLink(Store& store, int64_t link);
bool deleteFriendLink(Store& store, int64_t link);
// Accepted friends (requests either way do not count).
int64_t countFriends(Store& store, int64_t pilot);
// Keeps the newest `keep` requests waiting for the pilot and drops the older ones.
bool trimFriendRequests(Store& store, int64_t toPilot, int64_t keep);
// The other end of each of the pilot's links, oldest link first.
struct LinkedPilot {
    bool outgoing = false;  // the pilot asked
    bool accepted = false;
    std::string friendCode, name, pilotKey;
};
std::vector<LinkedPilot> linkedPilots(Store& store, int64_t pilot);

struct StoredMail {
    int64_t id = 0;
    std::string sender;  // the sender's name now
    std::string mapCode;
};
int64_t countMail(Store& store, int64_t toPilot);
bool insertMail(Store& store, int64_t toPilot, int64_t fromPilot, std::string_view mapCode);
bool deleteMail(Store& store, int64_t mailId, int64_t toPilot);
std::vector<StoredMail> inboxOf(Store& store, int64_t toPilot);

// Campaign results, one best per pilot, universe, difficulty and level.
struct LevelSlot {
    int32_t universe = 1;  // 1 to 4
    int32_t difficulty = 0;
    int32_t level = 1;
};
struct LevelResult {
    int64_t turns = 0;
    int64_t ships = 0;
    bool operator==(const LevelResult&) const = default;
};
std::optional<LevelResult> pilotBest(Store& store, int64_t pilot, const LevelSlot& slot);
// points: what the result is worth, kept so that boards are summed in the database.
bool storeBest(Store& store, int64_t pilot, const LevelSlot& slot, LevelResult result, int64_t points, int64_t nowMs);
// Every pilot whose best is the level's best result, first achiever first; empty without one.
struct RecordHolder {
    int64_t pilot = 0;
    std::string name;
    LevelResult result;
};
std::vector<RecordHolder> levelRecordHolders(Store& store, const LevelSlot& slot);
std::vector<int32_t> levelsWithRecords(Store& store, int32_t universe, int32_t difficulty);
// The board of a universe and difficulty: most levels cleared, then most points, then most
// ships, then the older pilot. Each pilot's totals are kept up to date by storeBest.
struct BoardEntry {
    int64_t pilot = 0;
    std::string name;
    int32_t cleared = 0;
    int64_t points = 0, ships = 0;
};
int64_t boardSize(Store& store, int32_t universe, int32_t difficulty);
// The pilot's place counted from 0; none when the pilot is not on the board.
std::optional<int64_t> boardPlace(Store& store, int64_t pilot, int32_t universe, int32_t difficulty);
std::vector<BoardEntry> boardSlice(Store& store, int32_t universe, int32_t difficulty, int64_t offset, int64_t count);

}  // namespace vandrel

// The server's storage: plain functions over one SQLite connection (WAL, prepared statements
// only). Every request runs inside one transaction, begun and ended by the caller. Another
// back end provides the same functions over its own connection record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/room.h"

// Tickets and pilot keys reach these functions as their stored ids (server/stored_id.h).

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel {

inline constexpr int32_t kStoreSchemaVersion = 1;

struct StoreStatements;

struct Store {
    sqlite3* db = nullptr;
    StoreStatements* statements = nullptr;
};

// Opens (creating when missing) the database file and brings its schema to this version.
// Returns an empty text on success, else what went wrong.
std::string openStore(Store& store, const std::string& path);
void closeStore(Store& store);

// Leaves the copying of the write-ahead log into the database (and its disk sync) to
// checkpointStore, called from another connection away from the requests.
void deferCheckpoints(Store& store);
bool checkpointStore(Store& store);

// Transactions: begin takes the write lock at once, so two server processes on one file
// serialise their requests.
bool beginRequest(Store& store);
bool commitRequest(Store& store);
void rollbackRequest(Store& store);

std::optional<Room> loadRoomByTicket(Store& store, std::string_view ticket);
std::optional<Room> loadRoomByCode(Store& store, std::string_view code);
// The oldest waiting Quick Match room of the mode with an id above afterId.
std::optional<Room> nextQuickSeeker(Store& store, bool live, int64_t afterId);
// Inserts (id 0) or replaces the room and its tickets; a new room gets its id.
bool saveRoom(Store& store, Room& room, int64_t nowMs);
bool deleteRoom(Store& store, int64_t id);
bool roomCodeInUse(Store& store, std::string_view code);
bool ticketInUse(Store& store, std::string_view ticket);
// Rooms no request has touched since beforeMs.
std::vector<int64_t> untouchedRooms(Store& store, int64_t beforeMs);

// Room requests of one address since sinceMs; recording one also forgets those before it.
int64_t countAttempts(Store& store, std::string_view address, int64_t sinceMs);
bool recordAttempt(Store& store, std::string_view address, int64_t nowMs, int64_t forgetBeforeMs);

bool recordHello(Store& store, std::string_view runId, std::string_view pilotKey, int64_t nowMs);
bool recordBye(Store& store, std::string_view runId);
bool forgetHellos(Store& store, int64_t beforeMs);
// The key's last HELLO came within 60 s of now and no BYE followed it.
bool pilotOnline(Store& store, std::string_view pilotKey, int64_t nowMs);

}  // namespace vandrel

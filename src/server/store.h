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

inline constexpr int32_t kStoreSchemaVersion = 1;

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

// Transactions: on SQLite begin takes the write lock at once, so two server processes on one
// file serialise their requests; on PostgreSQL the loads of a room lock its row until the end
// of the transaction, so requests for one room serialise and others run side by side. A begin
// on a PostgreSQL connection that was lost first connects again.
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
// The address is locked first, so concurrent requests from one address count each other.
int64_t countAttempts(Store& store, std::string_view address, int64_t sinceMs);
bool recordAttempt(Store& store, std::string_view address, int64_t nowMs, int64_t forgetBeforeMs);

bool recordHello(Store& store, std::string_view runId, std::string_view pilotKey, int64_t nowMs);
bool recordBye(Store& store, std::string_view runId);
bool forgetHellos(Store& store, int64_t beforeMs);
// The key's last HELLO came within 60 s of now and no BYE followed it.
bool pilotOnline(Store& store, std::string_view pilotKey, int64_t nowMs);

}  // namespace vandrel

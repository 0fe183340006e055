/*
 * Keeps rooms, tickets, pilots, friends, mail, records and the service clock in one database,
 * SQLite or PostgreSQL, chosen by the target given to openStore. Opening brings the schema up to
 * date and prepares the statements of the Statement list; the functions below bind, run and read
 * them through Use, which hides the difference between the databases. A request runs beginRequest,
 * its loads and saves, then commitRequest, or rollbackRequest after a failure. On PostgreSQL,
 * BEGIN and statements run with later() wait in store.statements->deferred until a statement that
 * needs an answer takes them along, so their failures show there or at the commit.
 */
#include "server/store.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace vandrel {

namespace {

// The schema, one step per version; a database at version n runs the steps after n. It is
// written in SQLite's words; PostgreSQL gets 64-bit integers and sequences (postgresSchema).
constexpr const char* kSchemaSteps[] = {
    R"(CREATE TABLE rooms(id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, quick_live INTEGER,
         status INTEGER NOT NULL, touched_ms INTEGER NOT NULL, body TEXT NOT NULL);
       CREATE INDEX rooms_seekers ON rooms(quick_live, status, id);
       CREATE INDEX rooms_touched ON rooms(touched_ms);
       CREATE TABLE tickets(ticket TEXT PRIMARY KEY, room_id INTEGER NOT NULL);
       CREATE INDEX tickets_room ON tickets(room_id);
       CREATE TABLE presence(run_id TEXT PRIMARY KEY, pilot_key TEXT, hello_ms INTEGER NOT NULL,
         bye INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX presence_key ON presence(pilot_key, hello_ms);
       CREATE TABLE attempts(address TEXT NOT NULL, at_ms INTEGER NOT NULL);
       CREATE INDEX attempts_address ON attempts(address, at_ms);)",
    R"(CREATE TABLE pilots(id INTEGER PRIMARY KEY, pilot_key TEXT NOT NULL UNIQUE, friend_code TEXT NOT NULL UNIQUE,
         name TEXT NOT NULL);
       CREATE TABLE friend_links(id INTEGER PRIMARY KEY, from_pilot INTEGER NOT NULL, to_pilot INTEGER NOT NULL,
         accepted INTEGER NOT NULL DEFAULT 0, UNIQUE(from_pilot, to_pilot));
       CREATE INDEX friend_links_to ON friend_links(to_pilot);
       CREATE TABLE mail(id INTEGER PRIMARY KEY, to_pilot INTEGER NOT NULL, from_pilot INTEGER NOT NULL,
         map_code TEXT NOT NULL);
       CREATE INDEX mail_to ON mail(to_pilot, id);
       CREATE TABLE bests(pilot INTEGER NOT NULL, universe INTEGER NOT NULL, difficulty INTEGER NOT NULL,
         level INTEGER NOT NULL, turns INTEGER NOT NULL, ships INTEGER NOT NULL, points INTEGER NOT NULL,
         achieved_ms INTEGER NOT NULL, PRIMARY KEY(pilot, universe, difficulty, level));
       CREATE INDEX bests_level ON bests(universe, difficulty, level, turns, ships DESC, achieved_ms, pilot);
       CREATE TABLE board_totals(pilot INTEGER NOT NULL, universe INTEGER NOT NULL, difficulty INTEGER NOT NULL,
         cleared INTEGER NOT NULL, points INTEGER NOT NULL, ships INTEGER NOT NULL,
         PRIMARY KEY(pilot, universe, difficulty));
       CREATE INDEX board_rank ON board_totals(universe, difficulty, cleared DESC, points DESC, ships DESC, pilot);)",
    // The service clock's one row (see server/service_clock.h); beat_ms stays empty until a
    // server first refreshes it.
    R"(CREATE TABLE service_clock(id INTEGER PRIMARY KEY, beat_ms INTEGER, credit_ms INTEGER NOT NULL DEFAULT 0,
         resumed_ms INTEGER NOT NULL DEFAULT 0);
       INSERT INTO service_clock(id) VALUES (1);)",
};

// Each name's value is its index into kStatementTexts, StoreStatements::s and parameterCount, and
// the number in its PostgreSQL name. A new statement goes at the same place here and in the texts:
// out of step, the names after it would run a neighbour's SQL, and a missing text leaves a null
// pointer at the end.
enum Statement {
    Begin, Commit, Rollback, RoomByTicket, RoomByCode, QuickSeeker, InsertRoom, UpdateRoom, DeleteRoom,
    DeleteRoomTickets, RoomTickets, InsertTicket, CodeInUse, TicketInUse, Untouched, CountAttempts, InsertAttempt,
    ForgetAttempts, ForgetCounterAttempts, UpsertHello, Bye, LastHello, ForgetHellos, PilotByKey, PilotByCode, InsertPilot, RenamePilot,
    LinkBetween, InsertLink, AcceptLink, DeleteLink, CountFriends, TrimRequests, LinkedPilots, CountMail, InsertMail, DeleteMail,
    InboxOf, PilotBest, UpsertBest, UpdateTotals, LevelResults, RecordLevels, BoardSize, BoardPlace, BoardSlice,
    LockAddress, Now, LastInsert, ServiceClock, BeatClock, PeekRoomByTicket, StatementCount
};

// Parameters carry numbers because one value may stand in several places of a text, and because
// postgresText turns every ? into $. For that reason no text here may hold a question mark with
// another meaning.
constexpr const char* kStatementTexts[StatementCount] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT r.id, r.body FROM tickets t JOIN rooms r ON r.id = t.room_id WHERE t.ticket = ?1",
    "SELECT id, body FROM rooms WHERE code = ?1",
    "SELECT id, body FROM rooms WHERE quick_live = ?1 AND status = 0 AND id > ?2 ORDER BY id LIMIT 1",
    "INSERT INTO rooms(code, quick_live, status, touched_ms, body) VALUES (?1, ?2, ?3, ?4, ?5)",
    // touched_ms moves only when it is kRoomTouchGrainMs old (?7 is now less that), so that
    // most updates leave every indexed column as it was and the database can rewrite the row
    // in place of its page (no new index entries).
    "UPDATE rooms SET code = ?1, quick_live = ?2, status = ?3, "
    "touched_ms = CASE WHEN touched_ms < ?7 THEN ?4 ELSE touched_ms END, body = ?5 WHERE id = ?6",
    "DELETE FROM rooms WHERE id = ?1",
    "DELETE FROM tickets WHERE room_id = ?1",
    "SELECT ticket FROM tickets WHERE room_id = ?1 ORDER BY ticket",
    "INSERT INTO tickets(ticket, room_id) VALUES (?1, ?2)",
    "SELECT 1 FROM rooms WHERE code = ?1",
    "SELECT 1 FROM tickets WHERE ticket = ?1",
    "SELECT id FROM rooms WHERE touched_ms < ?1 ORDER BY id LIMIT 64",
    "SELECT COUNT(*) FROM attempts WHERE address = ?1 AND at_ms >= ?2",
    "INSERT INTO attempts(address, at_ms) VALUES (?1, ?2)",
    "DELETE FROM attempts WHERE at_ms < ?1",
    "DELETE FROM attempts WHERE address = ?1 AND at_ms < ?2",
    "INSERT INTO presence(run_id, pilot_key, hello_ms, bye) VALUES (?1, ?2, ?3, 0) "
    "ON CONFLICT(run_id) DO UPDATE SET pilot_key = ?2, hello_ms = ?3, bye = 0",
    "UPDATE presence SET bye = 1 WHERE run_id = ?1",
    "SELECT hello_ms, bye FROM presence WHERE pilot_key = ?1 ORDER BY hello_ms DESC LIMIT 1",
    "DELETE FROM presence WHERE hello_ms < ?1",
    "SELECT id, friend_code, name FROM pilots WHERE pilot_key = ?1",
    "SELECT id, friend_code, name FROM pilots WHERE friend_code = ?1",
    "INSERT INTO pilots(pilot_key, friend_code, name) VALUES (?1, ?2, ?3)",
    "UPDATE pilots SET name = ?2 WHERE id = ?1",
    "SELECT id, from_pilot, to_pilot, accepted FROM friend_links WHERE (from_pilot = ?1 AND to_pilot = ?2) "
    "OR (from_pilot = ?2 AND to_pilot = ?1)",
    "INSERT INTO friend_links(from_pilot, to_pilot, accepted) VALUES (?1, ?2, 0)",
    "UPDATE friend_links SET accepted = 1 WHERE id = ?1",
    "DELETE FROM friend_links WHERE id = ?1",
    "SELECT COUNT(*) FROM friend_links WHERE (from_pilot = ?1 OR to_pilot = ?1) AND accepted = 1",
    "DELETE FROM friend_links WHERE to_pilot = ?1 AND accepted = 0 AND id NOT IN "
    "(SELECT id FROM friend_links WHERE to_pilot = ?1 AND accepted = 0 ORDER BY id DESC LIMIT ?2)",
    "SELECT l.from_pilot = ?1, l.accepted, p.friend_code, p.name, p.pilot_key FROM friend_links l "
    "JOIN pilots p ON p.id = CASE WHEN l.from_pilot = ?1 THEN l.to_pilot ELSE l.from_pilot END "
    "WHERE l.from_pilot = ?1 OR l.to_pilot = ?1 ORDER BY l.id",
    "SELECT COUNT(*) FROM mail WHERE to_pilot = ?1",
    "INSERT INTO mail(to_pilot, from_pilot, map_code) VALUES (?1, ?2, ?3)",
    "DELETE FROM mail WHERE id = ?1 AND to_pilot = ?2",
    "SELECT m.id, p.name, m.map_code FROM mail m JOIN pilots p ON p.id = m.from_pilot WHERE m.to_pilot = ?1 "
    "ORDER BY m.id",
    "SELECT turns, ships FROM bests WHERE pilot = ?1 AND universe = ?2 AND difficulty = ?3 AND level = ?4",
    "INSERT INTO bests(pilot, universe, difficulty, level, turns, ships, points, achieved_ms) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(pilot, universe, difficulty, level) "
    "DO UPDATE SET turns = ?5, ships = ?6, points = ?7, achieved_ms = ?8",
    "INSERT INTO board_totals(pilot, universe, difficulty, cleared, points, ships) "
    "SELECT pilot, universe, difficulty, COUNT(*), SUM(points), SUM(ships) FROM bests "
    "WHERE pilot = ?1 AND universe = ?2 AND difficulty = ?3 GROUP BY pilot, universe, difficulty "
    "ON CONFLICT(pilot, universe, difficulty) DO UPDATE SET cleared = excluded.cleared, "
    "points = excluded.points, ships = excluded.ships",
    "SELECT b.pilot, p.name, b.turns, b.ships FROM bests b JOIN pilots p ON p.id = b.pilot "
    "WHERE b.universe = ?1 AND b.difficulty = ?2 AND b.level = ?3 ORDER BY b.turns, b.ships DESC, b.achieved_ms, b.pilot",
    "SELECT DISTINCT level FROM bests WHERE universe = ?1 AND difficulty = ?2 ORDER BY level",
    "SELECT COUNT(*) FROM board_totals WHERE universe = ?1 AND difficulty = ?2",
    // The places ahead of the pilot's, in the board's order; no row when the pilot has none.
    "SELECT (SELECT COUNT(*) FROM board_totals t WHERE t.universe = ?2 AND t.difficulty = ?3 AND "
    "(t.cleared > me.cleared OR (t.cleared = me.cleared AND (t.points > me.points OR (t.points = me.points AND "
    "(t.ships > me.ships OR (t.ships = me.ships AND t.pilot < me.pilot))))))) FROM board_totals me "
    "WHERE me.pilot = ?1 AND me.universe = ?2 AND me.difficulty = ?3",
    "SELECT t.pilot, p.name, t.cleared, t.points, t.ships FROM board_totals t JOIN pilots p ON p.id = t.pilot "
    "WHERE t.universe = ?1 AND t.difficulty = ?2 "
    "ORDER BY t.cleared DESC, t.points DESC, t.ships DESC, t.pilot LIMIT ?3 OFFSET ?4",
    "SELECT ?1",
    "SELECT CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER)",
    "SELECT last_insert_rowid()",
    "SELECT CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER), COALESCE(beat_ms, -1), credit_ms, "
    "resumed_ms FROM service_clock WHERE id = 1",
    // A beat after a silence longer than ?2 (an outage) credits the silence beyond ?2 and
    // notes when the service came back, in the service's own time.
    "UPDATE service_clock SET credit_ms = credit_ms + CASE WHEN ?1 - beat_ms > ?2 THEN ?1 - beat_ms - ?2 ELSE 0 END, "
    "resumed_ms = CASE WHEN ?1 - beat_ms > ?2 THEN beat_ms + ?2 - credit_ms ELSE resumed_ms END, beat_ms = ?1 "
    "WHERE id = 1 AND (beat_ms IS NULL OR beat_ms < ?1)",
    "SELECT r.id, r.body FROM tickets t JOIN rooms r ON r.id = t.room_id WHERE t.ticket = ?1",
};

// Where PostgreSQL needs other words; the rest is the text above with $n for ?n. Loads of a
// room lock its row for the transaction; a Quick Match seeker another request holds is passed
// over rather than waited for.
struct PostgresText {
    Statement statement;
    const char* text;
};
// Found by statement, so the order is free. Each text keeps the parameter numbers and the result
// columns of its SQLite twin, because the same bind and read calls serve both.
constexpr PostgresText kPostgresTexts[] = {
    {Begin, "BEGIN"},
    {RoomByTicket, "SELECT r.id, r.body FROM tickets t JOIN rooms r ON r.id = t.room_id WHERE t.ticket = $1 "
                   "FOR UPDATE OF r"},
    {RoomByCode, "SELECT id, body FROM rooms WHERE code = $1 FOR UPDATE"},
    {QuickSeeker, "SELECT id, body FROM rooms WHERE quick_live = $1 AND status = 0 AND id > $2 ORDER BY id LIMIT 1 "
                  "FOR UPDATE SKIP LOCKED"},
    {LockAddress, "SELECT pg_advisory_xact_lock(hashtext($1))"},
    {Now, "SELECT CAST(floor(extract(epoch FROM clock_timestamp()) * 1000) AS BIGINT)"},
    {LastInsert, "SELECT lastval()"},
    {ServiceClock, "SELECT CAST(floor(extract(epoch FROM clock_timestamp()) * 1000) AS BIGINT), COALESCE(beat_ms, -1), "
                   "credit_ms, resumed_ms FROM service_clock WHERE id = 1"},
};

}  // namespace

// A PostgreSQL statement whose result nothing waits for: it goes to the database with the next
// statement that is waited for, in one round trip (libpq's pipeline mode), and its outcome
// counts at that statement or at the commit.
struct DeferredStatement {
    int statement = 0;
    // Values in text form: values[0] is $1, and isNull[0] says that $1 goes out as NULL whatever
    // the string holds. Both vectors have the same length, zero for BEGIN and COMMIT.
    std::vector<std::string> values;
    std::vector<bool> isNull;
};

// What a Store needs besides its connection: made in openStore or openPostgres, freed in
// closeStore. SQLite uses s alone; on PostgreSQL s stays null throughout and the other fields are
// used.
struct StoreStatements {
    sqlite3_stmt* s[StatementCount] = {};
    int parameterCount[StatementCount] = {};  // PostgreSQL: how many values each statement takes
    std::string target;                       // PostgreSQL: the connection URL, to connect again
    std::vector<DeferredStatement> deferred;
    // The transaction's BEGIN is among the deferred: nothing of it has reached the database yet.
    bool beginDeferred = false;
};

namespace {

// The exceptions of kPostgresTexts win over the common text. Otherwise "code = ?1" becomes "code =
// $1", which is all that the shared statements need to be understood by PostgreSQL.
std::string postgresText(Statement which) {
    for (const PostgresText& p : kPostgresTexts)
        if (p.statement == which) return p.text;
    std::string text = kStatementTexts[which];
    for (char& c : text)
        if (c == '?') c = '$';
    return text;
}

// The highest number after a $, not a count of the marks: LinkBetween names $1 and $2 twice each
// and takes 2 values. atoi stops at the first character that is no digit, so "$1," gives 1. A text
// without parameters gives 0.
int parameterCountOf(const std::string& text) {
    int most = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '$') most = std::max(most, std::atoi(text.c_str() + i + 1));
    return most;
}

// Turns one schema step into PostgreSQL's words by plain text replacement, so a step may use
// INTEGER for nothing but the column type.
std::string postgresSchema(const char* step) {
    std::string text = step;
    const auto replaceAll = [&](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is never searched again.
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    };
    // The longer phrase must go first. After a replacement of plain INTEGER the key would read
    // BIGINT PRIMARY KEY, with no sequence behind it, and inserts that leave out the id would
    // fail, as would the lastval() of insertedId.
    replaceAll("INTEGER PRIMARY KEY", "BIGSERIAL PRIMARY KEY");
    replaceAll("INTEGER", "BIGINT");
    return text;
}

// Index 3, RoomByTicket, is "s3". preparePostgres builds the same names when it registers the
// statements, so the two must change together.
std::string statementName(int statement) { return "s" + std::to_string(statement); }

// Sends one statement and waits for its result, which the caller must clear. The pointers lead
// into d's strings, so d has to live until the call returns; a null pointer is how libpq is told
// NULL.
PGresult* runPrepared(PGconn* pg, const DeferredStatement& d) {
    std::vector<const char*> pointers;
    for (size_t i = 0; i < d.values.size(); ++i) pointers.push_back(d.isNull[i] ? nullptr : d.values[i].c_str());
    return PQexecPrepared(pg, statementName(d.statement).c_str(), int(pointers.size()), pointers.data(), nullptr,
                          nullptr, 0);
}

// True for a statement with rows and for one without. A null result counts as failed, since libpq
// reports a fatal error as its status.
bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string connectPostgres(Store& store);

// The deferred statements and then `last` in one pipeline; last's result (a failed one when a
// deferred statement failed, which aborts the rest). Without deferred statements, last alone.
PGresult* pipelined(Store& store, std::vector<DeferredStatement>& deferred, const DeferredStatement& last) {
    // The caller owns the result and gets one in every case, never null. `deferred` comes back
    // empty whether the batch succeeded or not, so a caller that wants to repeat it keeps a copy.
    PGconn* pg = store.pg;
    if (deferred.empty()) return runPrepared(pg, last);
    const size_t count = deferred.size() + 1;
    // From here `sent` carries the first failure along: once a step could not be sent, the loop
    // stops, no result is read and the function ends with a failed result.
    bool sent = PQenterPipelineMode(pg) == 1;
    for (size_t i = 0; sent && i < count; ++i) {
        const DeferredStatement& d = i < deferred.size() ? deferred[i] : last;
        std::vector<const char*> pointers;
        for (size_t v = 0; v < d.values.size(); ++v) pointers.push_back(d.isNull[v] ? nullptr : d.values[v].c_str());
        sent = PQsendQueryPrepared(pg, statementName(d.statement).c_str(), int(pointers.size()), pointers.data(),
                                   nullptr, nullptr, 0) == 1;
    }
    // Emptied before the outcome is known, so that a failed batch is not sent a second time with
    // the next statement.
    deferred.clear();
    PGresult* result = nullptr;
    // The sync makes the server send back its answers and marks where an error stops counting.
    // Without it the reads below could wait without end.
    if (sent && PQpipelineSync(pg) == 1) {
        bool allDone = true;
        // each statement's result is followed by a null one; the sync's ends the pipeline
        for (size_t i = 0; i < count; ++i) {
            // Results come in the order of sending, so number i belongs to deferred[i] and the
            // last one to `last`. No result at this point means that the connection broke off.
            PGresult* r = PQgetResult(pg);
            if (!r) {
                allDone = false;
                break;
            }
            while (PGresult* more = PQgetResult(pg)) PQclear(more);
            // Of a deferred statement nothing but success or failure is used; its result is
            // dropped here. After a failure the server skips the rest up to the sync, so the
            // result of `last` then carries a failed status as well.
            if (i + 1 < count && !succeeded(r) && allDone) allDone = false;
            if (i + 1 < count) PQclear(r);
            else result = r;
        }
        // The sync has a result of its own. It must be read too, or leaving pipeline mode below
        // would be refused.
        if (PGresult* sync = PQgetResult(pg)) PQclear(sync);
        if (result && !allDone && succeeded(result)) {
            // cannot happen (a failure aborts what follows); kept safe all the same
            PQclear(result);
            result = nullptr;
        }
    }
    // libpq refuses to leave pipeline mode while results are unread, and ordinary calls such as
    // PQexec fail on a connection still in that mode, so such a connection cannot be kept.
    if (PQexitPipelineMode(pg) != 1) {
        // a pipeline left half read: the connection starts again at the next request
        if (result) PQclear(result);
        PQfinish(store.pg);
        // The null pointer is what beginRequest and postgresReachable look for when they decide to
        // connect again.
        store.pg = nullptr;
        return PQmakeEmptyPGresult(nullptr, PGRES_FATAL_ERROR);
    }
    // An empty failed result stands in for a missing one, so callers can ask for its status and
    // clear it without a test for null.
    return result ? result : PQmakeEmptyPGresult(pg, PGRES_FATAL_ERROR);
}

// A statement and the deferred ones before it. When the deferred ones begin the transaction
// and the connection turns out lost (the database restarted), one new connection then, so
// that the first request after a restart does not fail too.
PGresult* runWithDeferred(Store& store, const DeferredStatement& last) {
    StoreStatements& st = *store.statements;
    // True when the batch holds the transaction's BEGIN. The batch is then the whole transaction
    // so far, and repeating it on a new connection leaves out no earlier statement. Later in a
    // transaction a lost connection has taken earlier work with it, and the failure is passed on.
    const bool fresh = st.beginDeferred;
    // pipelined empties the list it is given, so the copy for a second try has to be made
    // beforehand.
    std::vector<DeferredStatement> saved = fresh ? st.deferred : std::vector<DeferredStatement>();
    st.beginDeferred = false;
    PGresult* result = pipelined(store, st.deferred, last);
    // A failure on a connection that still stands comes from a statement itself, and repeating it
    // would not help; the caller gets it as it is.
    if (succeeded(result) || !fresh || (store.pg && PQstatus(store.pg) == CONNECTION_OK)) return result;
    PQclear(result);
    // Prepared statements belong to one connection, so connectPostgres prepares them all anew
    // before the batch can run again. The second try is the last: its result is returned whatever
    // it is.
    if (!connectPostgres(store).empty()) return PQmakeEmptyPGresult(nullptr, PGRES_FATAL_ERROR);
    return pipelined(store, saved, last);
}

// One use of a prepared statement: binds, runs, and resets it when done. On SQLite it steps
// the statement row by row; on PostgreSQL it sends the statement with its values (as text) at
// the first row or run and then walks the rows of the result.
class Use {
public:
    // Needs an open store. On SQLite all uses of one statement share one sqlite3_stmt, so a Use
    // must be gone before another of the same statement begins; different statements may overlap.
    Use(Store& store, Statement which) : store_(store), which_(which) {
        if (store.kind == StoreKind::SQLite) {
            st_ = store.statements->s[which];
        } else {
            values_.resize(size_t(store.statements->parameterCount[which]));
            // On PostgreSQL every value starts as NULL and stays so until it is bound, as an
            // unbound parameter does on SQLite.
            isNull_.assign(values_.size(), true);
        }
    }
    // The reset ends a SELECT that was not read to its last row. Without it SQLite would refuse
    // the next use's binds; clearing the bindings keeps old values from reaching a later use that
    // binds fewer.
    ~Use() {
        if (st_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
        if (result_) PQclear(result_);
    }
    // A copy would reset the same statement and free the same result twice.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    // Parameters count from 1, as in the SQL. SQLITE_TRANSIENT makes SQLite take its own copy, and
    // the other branch copies too, so the text need not outlive the call.
    Use& bind(int i, std::string_view text) {
        if (st_) sqlite3_bind_text(st_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        else setValue(i, std::string(text));
        return *this;
    }
    Use& bind(int i, int64_t value) {
        if (st_) sqlite3_bind_int64(st_, i, value);
        else setValue(i, std::to_string(value));
        return *this;
    }
    // PostgreSQL needs no action, because a value that was never set is already NULL. This holds
    // as long as the same parameter was not bound to something before.
    Use& bindNull(int i) {
        if (st_) sqlite3_bind_null(st_, i);
        return *this;
    }
    // Moves to the next row, the first one at the first call; integer() and text() may be used
    // after it returned true. False means the end of the rows or a failure alike, so a loop over
    // row() cannot tell the two apart.
    bool row() {
        if (st_) return sqlite3_step(st_) == SQLITE_ROW;
        if (!send()) return false;
        // The whole result is in memory after the first call; row_ starts at -1, so the first step
        // leads to row 0.
        return ++row_ < PQntuples(result_);
    }
    bool run() {
        if (st_) {
            const int rc = sqlite3_step(st_);
            // A row counts as success too: LockAddress is a SELECT and is used through run().
            return rc == SQLITE_DONE || rc == SQLITE_ROW;
        }
        return send();
    }
    // A statement whose result is not needed now: on PostgreSQL it travels with the next one
    // (see DeferredStatement); on SQLite it runs at once. False only when it failed at once.
    bool later() {
        if (st_) return run();
        // The values are moved out, so this Use is spent afterwards. True says no more than that
        // the statement is queued; if it fails, the next statement waited for or the commit fails.
        store_.statements->deferred.push_back({int(which_), std::move(values_), std::move(isNull_)});
        return true;
    }
    // Columns count from 0, unlike parameters. NULL reads as 0 on both databases, which is why the
    // clock query turns an empty beat into -1 itself.
    int64_t integer(int column) {
        if (st_) return sqlite3_column_int64(st_, column);
        const char* v = PQgetvalue(result_, row_, column);
        // PostgreSQL writes truth values as t and f, where SQLite gives 1 and 0. LinkedPilots
        // needs this for its first column, "l.from_pilot = ?1".
        if (v[0] == 't' || v[0] == 'f') return v[0] == 't';  // a comparison's value
        return std::strtoll(v, nullptr, 10);
    }
    std::string text(int column) {
        if (st_) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
            // NULL becomes an empty string. The length is asked for after the text, since fetching
            // the text may convert the value and change its size in bytes.
            return p ? std::string(p, size_t(sqlite3_column_bytes(st_, column))) : std::string();
        }
        return std::string(PQgetvalue(result_, row_, column), size_t(PQgetlength(result_, row_, column)));
    }

private:
    void setValue(int i, std::string value) {
        // A number outside the statement's parameters is ignored; the shift by one below turns $1
        // into values_[0].
        if (i < 1 || size_t(i) > values_.size()) return;
        values_[size_t(i - 1)] = std::move(value);
        isNull_[size_t(i - 1)] = false;
    }
    bool send() {
        // Sends once. Later calls answer from the kept result, so walking the rows with row() does
        // not run the statement again.
        if (result_) return ok_;
        result_ = runWithDeferred(store_, {int(which_), values_, isNull_});
        const ExecStatusType status = PQresultStatus(result_);
        ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        return ok_;
    }

    Store& store_;
    Statement which_;
    sqlite3_stmt* st_ = nullptr;
    std::vector<std::string> values_;
    std::vector<bool> isNull_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    bool ok_ = false;
};

// Runs every statement in the text one after another, which the schema steps rely on, and stops at
// the first that fails.
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A statement without values on a PostgreSQL connection; its first value ("" when none), or
// nullopt when it failed (the error is left in `error`).
std::optional<std::string> pgExec(PGconn* pg, const std::string& sql, std::string& error) {
    // PQexec also takes several statements in one text, as a schema step holds; a prepared
    // statement could not. The result is that of the last one run, or of the one that failed.
    PGresult* result = PQexec(pg, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::optional<std::string> value;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        value = PQntuples(result) > 0 && PQnfields(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    else
        error = PQresultErrorMessage(result);
    // The value and the error message live inside the result, so both are copied into strings
    // before it is freed.
    PQclear(result);
    return value;
}

// The number of steps is the schema version. A new step goes at the end, and kStoreSchemaVersion
// must rise with it, or the static_assert in openStore stops the build.
constexpr int64_t kSchemaStepCount = int64_t(sizeof kSchemaSteps / sizeof kSchemaSteps[0]);

std::string newerDatabase(int64_t version) {
    return "the database was made by a newer server (schema version " + std::to_string(version) + ")";
}

// Returns an empty string on success, otherwise the reason. All steps run in one transaction, so a
// failed step leaves the database at its old version. BEGIN IMMEDIATE takes the write lock before
// the version is read, so a second process starting now waits and then finds the steps done.
std::string migrate(sqlite3* db) {
    if (!exec(db, "BEGIN IMMEDIATE")) return sqlite3_errmsg(db);
    if (!exec(db, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)")) {
        exec(db, "ROLLBACK");
        return sqlite3_errmsg(db);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_version", -1, &st, nullptr);
    // MAX over the empty table of a new database gives NULL, which reads as 0, so every step runs.
    int64_t version = 0;
    if (st && sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // Steps this program does not know have been run here, so it leaves the tables alone instead
    // of working on a layout it cannot judge.
    if (version > kSchemaStepCount) {
        exec(db, "ROLLBACK");
        return newerDatabase(version);
    }
    // Version n means that steps 0 to n-1 are done: a database at version 1 runs kSchemaSteps[1]
    // and kSchemaSteps[2] and ends at version 3.
    for (int64_t v = version; v < kSchemaStepCount; ++v) {
        if (!exec(db, kSchemaSteps[v])) {
            // Copied before the ROLLBACK, which sets the connection's message anew.
            const std::string error = sqlite3_errmsg(db);
            exec(db, "ROLLBACK");
            return error;
        }
    }
    if (version < kSchemaStepCount) {
        // The old row goes first, so the table holds a single row with the current version.
        exec(db, "DELETE FROM schema_version");
        sqlite3_prepare_v2(db, "INSERT INTO schema_version(version) VALUES (?1)", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, kSchemaStepCount);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    if (!exec(db, "COMMIT")) return sqlite3_errmsg(db);
    return {};
}

// The same steps on PostgreSQL, where DDL is transactional too; an advisory lock keeps two
// servers starting at once from both running them.
std::string migratePostgres(PGconn* pg) {
    std::string error;
    // Ends the transaction and gives back the first error; the ROLLBACK reports into a string of
    // its own so as not to overwrite it.
    const auto failed = [&] {
        std::string ignored;
        pgExec(pg, "ROLLBACK", ignored);
        return error.empty() ? std::string("the schema could not be brought up to date") : error;
    };
    // The lock comes before CREATE TABLE, since two servers creating the same table at once can
    // collide in spite of IF NOT EXISTS. It is freed with the end of the transaction, on success
    // and on failure.
    if (!pgExec(pg, "BEGIN", error) || !pgExec(pg, "SELECT pg_advisory_xact_lock(7251001)", error) ||
        !pgExec(pg, "CREATE TABLE IF NOT EXISTS schema_version(version BIGINT NOT NULL)", error))
        return failed();
    const auto current = pgExec(pg, "SELECT COALESCE(MAX(version), 0) FROM schema_version", error);
    if (!current) return failed();
    const int64_t version = std::strtoll(current->c_str(), nullptr, 10);
    if (version > kSchemaStepCount) {
        error = newerDatabase(version);
        return failed();
    }
    for (int64_t v = version; v < kSchemaStepCount; ++v)
        if (!pgExec(pg, postgresSchema(kSchemaSteps[v]), error)) return failed();
    if (version < kSchemaStepCount &&
        (!pgExec(pg, "DELETE FROM schema_version", error) ||
         !pgExec(pg, "INSERT INTO schema_version(version) VALUES (" + std::to_string(kSchemaStepCount) + ")", error)))
        return failed();
    if (!pgExec(pg, "COMMIT", error)) return failed();
    return {};
}

// Must follow the migration, because PostgreSQL checks table and column names when it prepares.
// The types of the parameters are left for the server to infer, which is why values can be sent as
// plain text.
std::string preparePostgres(Store& store) {
    for (int i = 0; i < StatementCount; ++i) {
        const std::string text = postgresText(Statement(i));
        store.statements->parameterCount[i] = parameterCountOf(text);
        PGresult* result = PQprepare(store.pg, ("s" + std::to_string(i)).c_str(), text.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        std::string error = ok ? "" : PQresultErrorMessage(result);
        PQclear(result);
        if (!ok) return error;
    }
    return {};
}

// Used for the first connection and for every later one. It returns an empty string once the
// schema is current and the statements are prepared. The steps run here again on a reconnect,
// because the database behind the URL may have changed in the meantime.
std::string connectPostgres(Store& store) {
    // The old connection is freed first, also a broken one; libpq keeps its memory until PQfinish.
    if (store.pg) PQfinish(store.pg);
    store.pg = PQconnectdb(store.statements->target.c_str());
    if (PQstatus(store.pg) != CONNECTION_OK) return PQerrorMessage(store.pg);
    std::string ignored;
    pgExec(store.pg, "SET client_min_messages = warning", ignored);
    std::string error = migratePostgres(store.pg);
    return error.empty() ? preparePostgres(store) : error;
}

std::string openPostgres(Store& store, const std::string& target) {
    store.kind = StoreKind::PostgreSQL;
    store.statements = new StoreStatements;
    store.statements->target = target;
    std::string error = connectPostgres(store);
    // libpq ends its messages with a line break, which is cut off here. closeStore then frees the
    // connection and the statements, so a failed open leaves nothing behind.
    if (!error.empty()) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        closeStore(store);
    }
    return error;
}

// Expects the columns id and body, in that order. The id is set from the column after the body is
// read, and a body that readRoom turns down gives nullopt, the same answer as no row.
std::optional<Room> roomFrom(Use& use) {
    if (!use.row()) return std::nullopt;
    auto room = readRoom(use.text(1));
    if (room) room->id = use.integer(0);
    return room;
}

}  // namespace

bool isPostgresTarget(std::string_view target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

// Returns an empty string on success, otherwise the reason, with the store closed again.
std::string openStore(Store& store, const std::string& target) {
    static_assert(kStoreSchemaVersion == int32_t(kSchemaStepCount));
    if (isPostgresTarget(target)) return openPostgres(store, target);
    store.kind = StoreKind::SQLite;
    // NOMUTEX leaves out SQLite's own locking, so one connection must not be used by two threads
    // at the same time.
    if (sqlite3_open_v2(target.c_str(), &store.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails. The message belongs to that handle
        // and is copied before closeStore frees it.
        const std::string error = store.db ? sqlite3_errmsg(store.db) : "cannot open the database";
        closeStore(store);
        return error;
    }
    // When another connection holds the lock, a statement keeps trying for up to 5000 ms before it
    // fails as busy.
    sqlite3_busy_timeout(store.db, 5000);
    // WAL with NORMAL sync survives a killed process; only a power cut may lose the last commits.
    if (!exec(store.db, "PRAGMA journal_mode=WAL") || !exec(store.db, "PRAGMA synchronous=NORMAL")) {
        const std::string error = sqlite3_errmsg(store.db);
        closeStore(store);
        return error;
    }
    std::string error = migrate(store.db);
    if (!error.empty()) {
        closeStore(store);
        return error;
    }
    // Statements are prepared after the migration, since preparing one that names a missing table
    // fails.
    store.statements = new StoreStatements;
    for (int i = 0; i < StatementCount; ++i) {
        if (sqlite3_prepare_v3(store.db, kStatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT, &store.statements->s[i],
                               nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(store.db);
            closeStore(store);
            return error;
        }
    }
    return {};
}

// Fit for a store opened halfway: null statements and connections are passed over, and the
// pointers are cleared, so a second call does nothing.
void closeStore(Store& store) {
    if (store.statements) {
        // SQLite refuses to close a connection that still has prepared statements, so they go
        // first.
        for (sqlite3_stmt* st : store.statements->s) sqlite3_finalize(st);
        delete store.statements;
        store.statements = nullptr;
    }
    if (store.db) sqlite3_close(store.db);
    store.db = nullptr;
    if (store.pg) PQfinish(store.pg);
    store.pg = nullptr;
}

// Milliseconds since 1970 by the database's clock, or -1 when the query failed;
// beatServiceClockNow takes a negative time as a failure. On SQLite, 2440587.5 is the Julian day
// on which 1970 began and 86400000 the milliseconds of a day.
int64_t databaseNowMs(Store& store) {
    Use use(store, Now);
    return use.row() ? use.integer(0) : -1;
}

// The id given to the latest insert on this connection, so it has to be asked for directly after
// that insert, before another one draws an id.
int64_t insertedId(Store& store) {
    Use use(store, LastInsert);
    return use.row() ? use.integer(0) : 0;
}

// Turns off SQLite's automatic checkpoints, so that no commit has to pay for one. The WAL file
// then grows until checkpointStore is called.
void deferCheckpoints(Store& store) {
    if (store.db) sqlite3_wal_autocheckpoint(store.db, 0);
}

// A passive checkpoint copies what it can and waits for no reader or writer. On PostgreSQL there
// is nothing to do and the answer is true.
bool checkpointStore(Store& store) {
    return !store.db ||
           sqlite3_wal_checkpoint_v2(store.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

namespace {

// A query without values, outside the prepared statements: each row's integer columns, or
// nullopt with the database's words in error.
std::optional<std::vector<std::vector<int64_t>>> plainIntegerRows(Store& store, const char* sql, std::string& error) {
    std::vector<std::vector<int64_t>> rows;
    if (store.kind == StoreKind::SQLite) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(store.db, sql, -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(store.db);
            return std::nullopt;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<int64_t>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) row.push_back(sqlite3_column_int64(st, c));
        }
        // Read before the statement is finalized. Rows collected before a failure are thrown away,
        // so a caller gets the full list or nullopt.
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(store.db);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return std::nullopt;
        return rows;
    }
    PGresult* result = PQexec(store.pg, sql);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok) error = PQresultErrorMessage(result);
    for (int r = 0; ok && r < PQntuples(result); ++r) {
        std::vector<int64_t>& row = rows.emplace_back();
        for (int c = 0; c < PQnfields(result); ++c) row.push_back(std::strtoll(PQgetvalue(result, r, c), nullptr, 10));
    }
    PQclear(result);
    if (!ok) return std::nullopt;
    return rows;
}

// libpq's messages may run over several lines; here they become one, with the blanks at the end
// cut off, to fit into the report's problem text.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A PostgreSQL connection that is usable, connecting again when it was lost.
bool postgresReachable(Store& store, std::string& error) {
    // Without statements there is no target to connect to: the store was never opened or has been
    // closed.
    if (!store.statements) return false;
    if (store.pg && PQstatus(store.pg) == CONNECTION_OK) return true;
    error = connectPostgres(store);
    // Judged by the connection and not by connectPostgres's error. A database that answers but
    // holds another schema counts as reachable, and checkStore goes on to report its version.
    return store.pg && PQstatus(store.pg) == CONNECTION_OK;
}

}  // namespace

StoreHealthReport checkStore(Store& store) {
    StoreHealthReport report;
    std::string error;
    if (store.kind == StoreKind::PostgreSQL && !postgresReachable(store, error)) {
        report.problem = "the database does not answer: " + oneLine(error);
        return report;
    }
    const auto rows = plainIntegerRows(store, "SELECT COALESCE(MAX(version), 0) FROM schema_version", error);
    if (!rows) {
        // Asked after the query failed: a connection lost on the way means the database is gone,
        // one that still stands means that it answered and the version table is the trouble.
        const bool lost = store.kind == StoreKind::PostgreSQL && PQstatus(store.pg) != CONNECTION_OK;
        report.health = lost ? StoreHealth::Unreachable : StoreHealth::OtherSchema;
        report.problem = (lost ? "the database does not answer: " : "the schema cannot be read: ") + oneLine(error);
        return report;
    }
    report.schemaVersion = rows->empty() || rows->front().empty() ? 0 : rows->front().front();
    if (report.schemaVersion != kStoreSchemaVersion) {
        report.health = StoreHealth::OtherSchema;
        report.problem = "the database holds schema version " + std::to_string(report.schemaVersion) +
                         ", this server speaks " + std::to_string(kStoreSchemaVersion);
        return report;
    }
    report.health = StoreHealth::Ready;
    return report;
}

std::optional<RoomCensus> roomCensus(Store& store) {
    std::string error;
    if (store.kind == StoreKind::PostgreSQL && !postgresReachable(store, error)) return std::nullopt;
    const auto rooms = plainIntegerRows(store, "SELECT status, COUNT(*) FROM rooms GROUP BY status", error);
    const auto players = plainIntegerRows(
        store, "SELECT r.status, COUNT(*) FROM tickets t JOIN rooms r ON r.id = t.room_id GROUP BY r.status", error);
    if (!rooms || !players) return std::nullopt;
    RoomCensus census;
    // Each row is a status and its count, and the status is the index. Values outside 0 to 3 are
    // passed over so as not to write beyond the array; a status without rows leaves its entry
    // untouched.
    const auto fill = [](const std::vector<std::vector<int64_t>>& rows, int64_t (&into)[4]) {
        for (const auto& row : rows)
            if (row.size() == 2 && row[0] >= 0 && row[0] < 4) into[row[0]] = row[1];
    };
    fill(*rooms, census.rooms);
    fill(*players, census.players);
    return census;
}

// On SQLite this takes the write lock at once. On PostgreSQL true means no more than that the
// connection looked usable; whether the database answers shows at the first statement waited for.
bool beginRequest(Store& store) {
    if (store.kind == StoreKind::PostgreSQL) {
        if (!store.statements) return false;
        // PQstatus tells the last known state without asking the server. A connection that died
        // unnoticed is caught later by runWithDeferred.
        if ((!store.pg || PQstatus(store.pg) != CONNECTION_OK) && !connectPostgres(store).empty()) return false;
    }
    if (store.kind == StoreKind::SQLite) return Use(store, Begin).run();
    // The BEGIN goes with the transaction's first statement, a round trip less.
    store.statements->deferred.clear();
    store.statements->deferred.push_back({int(Begin), {}, {}});
    store.statements->beginDeferred = true;
    return true;
}

// Sends COMMIT together with whatever still waits. A beat at a given time, for example, goes out
// as BEGIN, BeatClock and COMMIT in a single round trip. After false, rollbackRequest clears up.
bool commitRequest(Store& store) {
    if (store.kind == StoreKind::SQLite) return Use(store, Commit).run();
    StoreStatements& st = *store.statements;
    // A transaction that never reached the database has nothing to commit.
    if (st.beginDeferred && st.deferred.size() == 1) {
        st.deferred.clear();
        st.beginDeferred = false;
        return true;
    }
    // A transaction a failed statement aborted ends with a ROLLBACK even when asked to commit.
    PGresult* result = runWithDeferred(store, {int(Commit), {}, {}});
    // The command's own word has to be compared, since the status is a success even when the
    // server answers ROLLBACK.
    const bool committed = PQresultStatus(result) == PGRES_COMMAND_OK && std::string_view(PQcmdStatus(result)) == "COMMIT";
    PQclear(result);
    return committed;
}

// May be called in any state after a failure. Statements not yet sent are simply dropped, and a
// ROLLBACK is sent when the connection is not known to be idle.
void rollbackRequest(Store& store) {
    if (store.kind == StoreKind::PostgreSQL) {
        if (store.statements) {
            store.statements->deferred.clear();
            store.statements->beginDeferred = false;
        }
        if (store.pg && PQtransactionStatus(store.pg) != PQTRANS_IDLE) Use(store, Rollback).run();
        return;
    }
    // Autocommit is off while a transaction is open; with none open, ROLLBACK would be an error.
    if (!sqlite3_get_autocommit(store.db)) Use(store, Rollback).run();
}

// On PostgreSQL the room's row stays locked until the transaction ends, so two requests on one
// room follow each other. On SQLite BEGIN IMMEDIATE already does this for the whole database.
std::optional<Room> loadRoomByTicket(Store& store, std::string_view ticket) {
    Use use(store, RoomByTicket);
    use.bind(1, ticket);
    return roomFrom(use);
}

// The same query without the row lock on PostgreSQL: it does not wait for a request that holds the
// room, and the room may change right after, so a change must start from loadRoomByTicket.
std::optional<Room> peekRoomByTicket(Store& store, std::string_view ticket) {
    Use use(store, PeekRoomByTicket);
    use.bind(1, ticket);
    return roomFrom(use);
}

// In the order of the query: the database's time now, the last beat (-1 before the first), the
// credited silence and the time of the last return. serviceTime works from the last three.
std::optional<ServiceClockRow> loadServiceClock(Store& store) {
    Use use(store, ServiceClock);
    if (!use.row()) return std::nullopt;
    return ServiceClockRow{use.integer(0), use.integer(1), use.integer(2), use.integer(3)};
}

// With a beat at 10000, no credit, and the next at 15000 with outageAfterMs 2000, the credit
// becomes 3000 and resumed_ms 12000; the service time is 15000 - 3000 = 12000, where the clock had
// stood still. A beat not later than the stored one changes no row and still succeeds, so servers
// may beat side by side.
bool beatServiceClock(Store& store, int64_t wallMs, int64_t outageAfterMs) {
    return Use(store, BeatClock).bind(1, wallMs).bind(2, outageAfterMs).later();
}

std::optional<Room> loadRoomByCode(Store& store, std::string_view code) {
    Use use(store, RoomByCode);
    use.bind(1, code);
    return roomFrom(use);
}

// The waiting room with the lowest id above afterId. Passing the id of the room just seen goes on
// to the next one, and 0 starts from the front. Rooms outside Quick Match have NULL in quick_live
// and so never match.
std::optional<Room> nextQuickSeeker(Store& store, bool live, int64_t afterId) {
    Use use(store, QuickSeeker);
    use.bind(1, int64_t(live)).bind(2, afterId);
    return roomFrom(use);
}

// Sorted because saveRoom compares this list with one read in ticket order.
std::vector<std::string> roomTickets(const Room& room) {
    std::vector<std::string> tickets;
    for (const RoomSeat& s : room.seats)
        if (s.human()) tickets.push_back(s.ticket);
    std::sort(tickets.begin(), tickets.end());
    return tickets;
}

// Writes the row and, where they differ, the tickets. storedTickets, when given, must be the
// sorted list the table holds for this room: a wrong one that equals the new list would leave the
// table as it is.
bool saveRoom(Store& store, Room& room, int64_t nowMs, const std::vector<std::string>* storedTickets) {
    const std::string body = writeRoom(room);
    // Parameters 1 to 5 mean the same in InsertRoom and UpdateRoom, so one helper binds both.
    const auto bindRow = [&](Use& use) -> Use& {
        use.bind(1, room.code);
        if (room.quick)
            use.bind(2, int64_t(room.live));
        else
            use.bindNull(2);
        return use.bind(3, int64_t(room.status)).bind(4, nowMs).bind(5, body);
    };
    // Id 0 marks a room not stored yet. The insert is waited for, because the new id is needed for
    // the tickets below.
    if (room.id == 0) {
        Use insert(store, InsertRoom);
        if (!bindRow(insert).run()) return false;
        room.id = insertedId(store);
    } else {
        Use update(store, UpdateRoom);
        // Parameter 7 is the limit of age for touched_ms. The update waits for company, so its
        // failure may show up at the ticket query or at the commit, not here.
        if (!bindRow(update).bind(6, room.id).bind(7, nowMs - kRoomTouchGrainMs).later()) return false;
    }
    const std::vector<std::string> wanted = roomTickets(room);
    std::vector<std::string> stored;
    if (storedTickets) {
        stored = *storedTickets;
    } else {
        Use tickets(store, RoomTickets);
        tickets.bind(1, room.id);
        while (tickets.row()) stored.push_back(tickets.text(0));
    }
    // The usual end, while nobody joins or leaves: the tickets table is not written. Otherwise the
    // whole list is replaced; a ticket that already belongs to another room breaks the primary key
    // and fails the save.
    if (stored == wanted) return true;
    if (!Use(store, DeleteRoomTickets).bind(1, room.id).run()) return false;
    for (const std::string& ticket : wanted)
        if (!Use(store, InsertTicket).bind(1, ticket).bind(2, room.id).run()) return false;
    return true;
}

// No foreign key removes the tickets with the room. Left behind, they would still be found by
// ticketInUse.
bool deleteRoom(Store& store, int64_t id) {
    return Use(store, DeleteRoomTickets).bind(1, id).run() && Use(store, DeleteRoom).bind(1, id).run();
}

bool roomCodeInUse(Store& store, std::string_view code) { return Use(store, CodeInUse).bind(1, code).row(); }
bool ticketInUse(Store& store, std::string_view ticket) { return Use(store, TicketInUse).bind(1, ticket).row(); }

// At most 64 ids a call, the lowest first, so a large backlog takes several calls. Since
// UpdateRoom moves touched_ms in steps, a room may have been saved up to kRoomTouchGrainMs later
// than its column says.
std::vector<int64_t> untouchedRooms(Store& store, int64_t beforeMs) {
    std::vector<int64_t> ids;
    Use use(store, Untouched);
    use.bind(1, beforeMs);
    while (use.row()) ids.push_back(use.integer(0));
    return ids;
}

int64_t countAttempts(Store& store, std::string_view address, int64_t sinceMs) {
    Use use(store, CountAttempts);
    use.bind(1, address).bind(2, sinceMs);
    return use.row() ? use.integer(0) : 0;
}

// To be taken before countAttempts, so that two requests of one counter cannot both count before
// either records. PostgreSQL holds the lock until the transaction ends; counters with the same
// hash merely wait for each other. On SQLite the statement does nothing, as BEGIN IMMEDIATE lets
// one writer in at a time.
bool lockAttempts(Store& store, std::string_view counter) { return Use(store, LockAddress).bind(1, counter).run(); }

// Deletes this counter's entries older than forgetBeforeMs before adding the new one, so a busy
// counter does not pile up rows until forgetAttempts comes by.
bool recordAttempt(Store& store, std::string_view counter, int64_t nowMs, int64_t forgetBeforeMs) {
    return Use(store, ForgetCounterAttempts).bind(1, counter).bind(2, forgetBeforeMs).run() &&
           Use(store, InsertAttempt).bind(1, counter).bind(2, nowMs).run();
}

bool forgetAttempts(Store& store, int64_t beforeMs) { return Use(store, ForgetAttempts).bind(1, beforeMs).run(); }

// One row per run: a repeated hello renews its time and takes back an earlier bye. An empty key is
// stored as NULL, so pilotOnline cannot match it.
bool recordHello(Store& store, std::string_view runId, std::string_view pilotKey, int64_t nowMs) {
    Use use(store, UpsertHello);
    use.bind(1, runId).bind(3, nowMs);
    if (pilotKey.empty())
        use.bindNull(2);
    else
        use.bind(2, pilotKey);
    return use.later();
}

bool recordBye(Store& store, std::string_view runId) { return Use(store, Bye).bind(1, runId).run(); }

bool forgetHellos(Store& store, int64_t beforeMs) { return Use(store, ForgetHellos).bind(1, beforeMs).run(); }

// Looks at the pilot's newest hello alone. At nowMs 100000 a hello from 40000 still counts and one
// from 39999 does not; a bye of that run ends it at once.
bool pilotOnline(Store& store, std::string_view pilotKey, int64_t nowMs) {
    Use use(store, LastHello);
    use.bind(1, pilotKey);
    return use.row() && use.integer(0) >= nowMs - 60000 && use.integer(1) == 0;
}

namespace {

std::optional<PilotRow> pilotFrom(Use& use) {
    if (!use.row()) return std::nullopt;
    return PilotRow{use.integer(0), use.text(1), use.text(2)};
}

}  // namespace

std::optional<PilotRow> pilotByKey(Store& store, std::string_view pilotKey) {
    Use use(store, PilotByKey);
    use.bind(1, pilotKey);
    return pilotFrom(use);
}

std::optional<PilotRow> pilotByCode(Store& store, std::string_view friendCode) {
    Use use(store, PilotByCode);
    use.bind(1, friendCode);
    return pilotFrom(use);
}

// The key and the friend code are both unique, so a duplicate of either fails the insert and
// leaves pilot.id as it was. On PostgreSQL that failure also aborts the transaction.
bool insertPilot(Store& store, std::string_view pilotKey, PilotRow& pilot) {
    if (!Use(store, InsertPilot).bind(1, pilotKey).bind(2, pilot.friendCode).bind(3, pilot.name).run()) return false;
    pilot.id = insertedId(store);
    return true;
}

bool renamePilot(Store& store, int64_t pilot, std::string_view name) {
    return Use(store, RenamePilot).bind(1, pilot).bind(2, name).run();
}

// Finds a link in either direction, so a and b may be swapped; fromPilot and toPilot order is read
// from the row. The table's UNIQUE rule covers one direction, so this is the way to notice a
// request that already runs the other way.
std::optional<FriendLink> friendLinkBetween(Store& store, int64_t a, int64_t b) {
    Use use(store, LinkBetween);
    use.bind(1, a).bind(2, b);
    if (!use.row()) return std::nullopt;
    return FriendLink{use.integer(0), use.integer(1), use.integer(2), use.integer(3) != 0};
}

bool insertFriendRequest(Store& store, int64_t from, int64_t to) {
    return Use(store, InsertLink).bind(1, from).bind(2, to).run();
}
bool acceptFriendLink(Store& store, int64_t link) { return Use(store, AcceptLink).bind(1, link).run(); }
bool deleteFriendLink(Store& store, int64_t link) { return Use(store, DeleteLink).bind(1, link).run(); }

int64_t countFriends(Store& store, int64_t pilot) {
    Use use(store, CountFriends);
    use.bind(1, pilot);
    return use.row() ? use.integer(0) : 0;
}

// Keeps the newest open requests to the pilot, by id, and leaves accepted links alone: with open
// requests 3, 5, 8 and 9 and keep 2, it deletes 3 and 5.
bool trimFriendRequests(Store& store, int64_t toPilot, int64_t keep) {
    return Use(store, TrimRequests).bind(1, toPilot).bind(2, keep).run();
}

// Each link from the pilot's side: whether the pilot sent it, whether it is accepted, then the
// other pilot's friend code, name and key. The query picks whichever end of the link is not the
// pilot.
std::vector<LinkedPilot> linkedPilots(Store& store, int64_t pilot) {
    std::vector<LinkedPilot> out;
    Use use(store, LinkedPilots);
    use.bind(1, pilot);
    while (use.row()) out.push_back({use.integer(0) != 0, use.integer(1) != 0, use.text(2), use.text(3), use.text(4)});
    return out;
}

int64_t countMail(Store& store, int64_t toPilot) {
    Use use(store, CountMail);
    use.bind(1, toPilot);
    return use.row() ? use.integer(0) : 0;
}

bool insertMail(Store& store, int64_t toPilot, int64_t fromPilot, std::string_view mapCode) {
    return Use(store, InsertMail).bind(1, toPilot).bind(2, fromPilot).bind(3, mapCode).run();
}

// The recipient is part of the condition, so an id from another pilot's inbox deletes nothing. The
// answer is true even then, since the statement itself succeeded.
bool deleteMail(Store& store, int64_t mailId, int64_t toPilot) {
    return Use(store, DeleteMail).bind(1, mailId).bind(2, toPilot).run();
}

std::vector<StoredMail> inboxOf(Store& store, int64_t toPilot) {
    std::vector<StoredMail> out;
    Use use(store, InboxOf);
    use.bind(1, toPilot);
    while (use.row()) out.push_back({use.integer(0), use.text(1), use.text(2)});
    return out;
}

std::optional<LevelResult> pilotBest(Store& store, int64_t pilot, const LevelSlot& slot) {
    Use use(store, PilotBest);
    use.bind(1, pilot).bind(2, int64_t(slot.universe)).bind(3, int64_t(slot.difficulty)).bind(4, int64_t(slot.level));
    if (!use.row()) return std::nullopt;
    return LevelResult{use.integer(0), use.integer(1)};
}

// Replaces the stored result without comparing, so the caller decides beforehand, with pilotBest,
// whether the new one is better. The totals are then summed afresh from bests rather than added
// to: with levels worth 40 and 60 points, raising the 40 to 50 gives 110. Both statements belong
// in one transaction.
bool storeBest(Store& store, int64_t pilot, const LevelSlot& slot, LevelResult result, int64_t points, int64_t nowMs) {
    return Use(store, UpsertBest)
               .bind(1, pilot)
               .bind(2, int64_t(slot.universe))
               .bind(3, int64_t(slot.difficulty))
               .bind(4, int64_t(slot.level))
               .bind(5, result.turns)
               .bind(6, result.ships)
               .bind(7, points)
               .bind(8, nowMs)
               .run() &&
           Use(store, UpdateTotals).bind(1, pilot).bind(2, int64_t(slot.universe)).bind(3, int64_t(slot.difficulty)).run();
}

// The query puts fewer turns first and then more ships, so the first row is the record and those
// equal to it follow directly, the earliest first.
std::vector<RecordHolder> levelRecordHolders(Store& store, const LevelSlot& slot) {
    std::vector<RecordHolder> out;
    Use use(store, LevelResults);
    use.bind(1, int64_t(slot.universe)).bind(2, int64_t(slot.difficulty)).bind(3, int64_t(slot.level));
    while (use.row()) {
        RecordHolder h{use.integer(0), use.text(1), {use.integer(2), use.integer(3)}};
        // With turns and ships of 5/3, 5/3 and 5/2, two holders are returned. Leaving the loop
        // early is fine, because Use resets the statement or frees the result.
        if (!out.empty() && !(h.result == out.front().result)) break;
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<int32_t> levelsWithRecords(Store& store, int32_t universe, int32_t difficulty) {
    std::vector<int32_t> out;
    Use use(store, RecordLevels);
    use.bind(1, int64_t(universe)).bind(2, int64_t(difficulty));
    while (use.row()) out.push_back(int32_t(use.integer(0)));
    return out;
}

int64_t boardSize(Store& store, int32_t universe, int32_t difficulty) {
    Use use(store, BoardSize);
    use.bind(1, int64_t(universe)).bind(2, int64_t(difficulty));
    return use.row() ? use.integer(0) : 0;
}

// Counted from 0: the leader gets 0, the number of pilots ahead. The order is that of boardSlice,
// down to the lower pilot id on a full tie, so the place can serve as an offset there. The two
// queries must change together.
std::optional<int64_t> boardPlace(Store& store, int64_t pilot, int32_t universe, int32_t difficulty) {
    Use use(store, BoardPlace);
    use.bind(1, pilot).bind(2, int64_t(universe)).bind(3, int64_t(difficulty));
    if (!use.row()) return std::nullopt;
    return use.integer(0);
}

std::vector<BoardEntry> boardSlice(Store& store, int32_t universe, int32_t difficulty, int64_t offset, int64_t count) {
    std::vector<BoardEntry> out;
    Use use(store, BoardSlice);
    // The SQL has LIMIT before OFFSET, so count is parameter 3 and offset 4, the reverse of the
    // function's own order.
    use.bind(1, int64_t(universe)).bind(2, int64_t(difficulty)).bind(3, count).bind(4, offset);
    while (use.row())
        out.push_back({use.integer(0), use.text(1), int32_t(use.integer(2)), use.integer(3), use.integer(4)});
    return out;
}

}  // namespace vandrel

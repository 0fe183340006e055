/*
 * Turns the command line into WorkshopOptions, picks out the caller's address when a balancer
 * stands in front, and holds the help text. Arguments are read left to right, and the first bad
 * one ends the parse with its message in error. Checks that involve two options wait until the
 * loop is over, so the order of flags does not matter. On an error the options are only partly
 * filled, so a caller must look at error before using them. The environment is passed in by the
 * caller instead of being read here.
 */
#include "server/options.h"

#include "protocol/request_reader.h"
#include "server/store.h"

namespace vandrel {

ParsedWorkshopOptions parseWorkshopOptions(const std::vector<std::string>& args, const std::string& environmentDataHome,
                                           const std::string& home) {
    ParsedWorkshopOptions parsed;
    WorkshopOptions& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help returns at once, skipping later arguments and the data folder check, so it works
        // without HOME. A bad argument before it is still reported first, and right after a flag
        // that wants a value it is taken as that value.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return parsed;
        }
        // Each flag named here takes a value. The list must stay in step with the branches below:
        // the last else treats whatever is left as --threads, so a flag added only here would be
        // read as a thread count.
        if (i + 1 >= args.size() || (flag != "--listen" && flag != "--data" && flag != "--client-version" &&
                                     flag != "--threads" && flag != "--database" &&
                                     flag != "--trusted-proxy" && flag != "--request-timeout" &&
                                     flag != "--idle-timeout" && flag != "--backup")) {
            parsed.error = "unknown option or missing value: " + flag;
            return parsed;
        }
        // Stepping i here keeps the value from being read as the next flag. A repeated flag
        // overwrites its earlier value, except --trusted-proxy, which adds to a list.
        const std::string& value = args[++i];
        if (flag == "--listen") {
            // The last colon splits host from port, so a host may contain colons itself: "a:b:80"
            // gives host "a:b" and port 80. A missing colon leaves port empty, and a colon at
            // position 0 means there is no host; both are refused.
            const size_t colon = value.rfind(':');
            const auto port = colon == std::string::npos ? std::nullopt : readPlainInt(value.substr(colon + 1));
            if (!port || *port < 0 || *port > 65535 || colon == 0) {
                parsed.error = "--listen wants HOST:PORT, for example 127.0.0.1:47832";
                return parsed;
            }
            o.host = value.substr(0, colon);
            o.port = *port;
        } else if (flag == "--data") {
            o.dataFolder = value;
        } else if (flag == "--trusted-proxy") {
            const auto network = parseAddressNetwork(value);
            if (!network) {
                parsed.error = "--trusted-proxy wants an address or a network, for example 10.0.0.5 or 10.0.0.0/24";
                return parsed;
            }
            o.trustedProxies.push_back(*network);
        } else if (flag == "--backup") {
            o.backupFile = value;
        } else if (flag == "--database") {
            if (!isPostgresTarget(value)) {
                parsed.error = "--database wants a postgresql:// URL";
                return parsed;
            }
            o.database = value;
        } else if (flag == "--client-version") {
            if (!isVersionText(value)) {
                parsed.error = "--client-version wants three numbers like 0.30.0";
                return parsed;
            }
            o.clientVersion = value;
        } else if (flag == "--request-timeout" || flag == "--idle-timeout") {
            // The two timeouts share one range, which refuses zero and keeps the narrowing to int
            // below from losing anything.
            const auto seconds = readPlainInt(value);
            if (!seconds || *seconds < 1 || *seconds > 3600) {
                parsed.error = flag + " wants 1 to 3600 seconds";
                return parsed;
            }
            (flag == "--request-timeout" ? o.requestTimeoutSeconds : o.idleTimeoutSeconds) = int(*seconds);
        } else {
            const auto threads = readPlainInt(value);
            if (!threads || *threads < 1 || *threads > 256) {
                parsed.error = "--threads wants 1 to 256";
                return parsed;
            }
            o.threads = *threads;
        }
    }
    // Checked after the loop because the two flags may come in either order. The backup copies
    // whichever database is selected, so without this check it would be pointed at the PostgreSQL
    // one.
    if (!o.backupFile.empty() && !o.database.empty()) {
        parsed.error = "--backup copies the SQLite database; back up PostgreSQL with pg_dump";
        return parsed;
    }
    // Only SQLite needs a folder, so with --database it may stay empty and neither variable is
    // required. An empty --data value also ends up here. XDG_DATA_HOME wins over HOME: "/srv/x"
    // gives "/srv/x/vandrel-workshop".
    if (o.dataFolder.empty() && o.database.empty()) {
        if (!environmentDataHome.empty())
            o.dataFolder = environmentDataHome + "/vandrel-workshop";
        else if (!home.empty())
            o.dataFolder = home + "/.local/share/vandrel-workshop";
        else
            parsed.error = "no data folder: give --data, or set XDG_DATA_HOME or HOME";
    }
    return parsed;
}

std::string callerAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<AddressNetwork>& trustedProxies) {
    // A peer outside the listed networks could put any address in the header, so its own address
    // is used and the header ignored.
    if (forwardedFor.empty() || !inAnyNetwork(trustedProxies, peer)) return peer;
    // Each proxy appends at the end, so the text after the last comma is what the nearest one
    // added: "a, b " gives " b ", trimmed to "b". Without a comma the whole header is taken.
    const size_t comma = forwardedFor.rfind(',');
    std::string last = comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') last.erase(0, 1);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    // A header ending in a comma, or holding only spaces, leaves nothing, and the peer's address
    // stands in. The text is not checked to be an address.
    return last.empty() ? peer : last;
}

const std::string& workshopUsage() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The port, thread and timeout defaults are typed into the text and must be changed
    // together with WorkshopOptions; only the client version is filled in from its constant. The
    // second raw string begins with the parenthesis that closes "(default ".
    static const std::string usage = R"(Usage: vandrel-workshop [options]

The game's workshop server: presence, rooms, Quick Match and refereed online matches,
friends, campaign records and leaderboards, in plain HTTP POSTs to /vandrel/v1, one request
line per body; and the share links' pages, GET /Vandrel/?map=CODE and /Vandrel/?friend=CODE.

  --listen HOST:PORT      address to listen on (default 127.0.0.1:47832; port 0 picks a free one)
  --data FOLDER           where the database lives (default: $XDG_DATA_HOME/vandrel-workshop,
                          or ~/.local/share/vandrel-workshop)
  --database URL          a PostgreSQL database instead of the SQLite file, for example
                          postgresql:///vandrel?host=/run/postgresql; several servers may share
                          it (give a password in PGPASSWORD or ~/.pgpass, not in the URL)
  --client-version X.Y.Z  the client version offered to HELLO (default )" +
                                     std::string(kGameVersion) + R"()
  --trusted-proxy ADDR    a load balancer in front, by address or network (10.0.0.0/24,
                          2001:db8::/64); repeat it for several; for their requests the caller's
                          address is the last one in X-Forwarded-For (the room limit counts it)
  --threads N             threads for the requests' database work (default 8; on PostgreSQL each
                          has its own connection; on SQLite one does it all)
  --request-timeout S     seconds a request may take from its first byte to its reply (default 10)
  --idle-timeout S        seconds a kept-alive connection may wait for its next request (default 60)
  --backup FILE           copy the SQLite database of the data folder to FILE and exit; safe
                          while a server is serving it (the copy is the database of one moment)
  --help                  show this text

The address it listens on is printed once it is ready. SIGTERM or SIGINT stops it cleanly.
)";
    return usage;
}

}  // namespace vandrel

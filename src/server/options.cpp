#include "server/options.h"

#include "protocol/request_reader.h"

namespace vandrel {

ParsedWorkshopOptions parseWorkshopOptions(const std::vector<std::string>& args, const std::string& environmentDataHome,
                                           const std::string& home) {
    ParsedWorkshopOptions parsed;
    WorkshopOptions& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return parsed;
        }
        if (i + 1 >= args.size() || (flag != "--listen" && flag != "--data" && flag != "--client-version" &&
                                     flag != "--threads")) {
            parsed.error = "unknown option or missing value: " + flag;
            return parsed;
        }
        const std::string& value = args[++i];
        if (flag == "--listen") {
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
        } else if (flag == "--client-version") {
            if (!isVersionText(value)) {
                parsed.error = "--client-version wants three numbers like 0.30.0";
                return parsed;
            }
            o.clientVersion = value;
        } else {
            const auto threads = readPlainInt(value);
            if (!threads || *threads < 1 || *threads > 256) {
                parsed.error = "--threads wants 1 to 256";
                return parsed;
            }
            o.threads = *threads;
        }
    }
    if (o.dataFolder.empty()) {
        if (!environmentDataHome.empty())
            o.dataFolder = environmentDataHome + "/vandrel-workshop";
        else if (!home.empty())
            o.dataFolder = home + "/.local/share/vandrel-workshop";
        else
            parsed.error = "no data folder: give --data, or set XDG_DATA_HOME or HOME";
    }
    return parsed;
}

const char* workshopUsage() {
    return R"(Usage: vandrel-workshop [options]

The game's workshop server: presence, rooms, Quick Match and refereed online matches,
friends, campaign records and leaderboards, in plain HTTP POSTs to /vandrel/v1, one request
line per body; and the share links' pages, GET /Vandrel/?map=CODE and /Vandrel/?friend=CODE.

  --listen HOST:PORT      address to listen on (default 127.0.0.1:47832; port 0 picks a free one)
  --data FOLDER           where the database lives (default: $XDG_DATA_HOME/vandrel-workshop,
                          or ~/.local/share/vandrel-workshop)
  --client-version X.Y.Z  the client version offered to HELLO (default 0.30.0)
  --threads N             request threads (default 8)
  --help                  show this text

The address it listens on is printed once it is ready. SIGTERM or SIGINT stops it cleanly.
)";
}

}  // namespace vandrel

// The command line of vandrel-workshop.
#pragma once

#include <string>
#include <vector>

#include "server/address_network.h"
#include "vandrel_version.h"

namespace vandrel {

struct WorkshopOptions {
    std::string host = "127.0.0.1";
    int port = 47832;  // 0: any free port (the chosen one is printed)
    std::string dataFolder;
    std::string database;  // a postgresql:// URL; empty: the SQLite file in the data folder
    std::string clientVersion = kGameVersion;
    int threads = 8;
    // Seconds from a request's first byte to the end of its reply, and how long a kept-alive
    // connection may wait for its next request.
    int requestTimeoutSeconds = 10;
    int idleTimeoutSeconds = 60;
    // Balancers in front (addresses or networks): their requests carry the caller's own address
    // in X-Forwarded-For.
    std::vector<AddressNetwork> trustedProxies;
    std::string backupFile;  // copy the SQLite database of the data folder there and exit
    bool help = false;
};

struct ParsedWorkshopOptions {
    WorkshopOptions options;
    std::string error;  // empty when the command line was good
};

// environmentDataHome: $XDG_DATA_HOME, home: $HOME (either may be empty).
ParsedWorkshopOptions parseWorkshopOptions(const std::vector<std::string>& args, const std::string& environmentDataHome,
                                           const std::string& home);
const std::string& workshopUsage();

// The caller's address: the peer's, or, when the peer is a trusted balancer, the last address
// it appended to X-Forwarded-For (anything a caller wrote before it is not believed).
std::string callerAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<AddressNetwork>& trustedProxies);

}  // namespace vandrel

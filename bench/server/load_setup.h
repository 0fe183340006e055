// The server side of a load run: one workshop server on its SQLite file, or several on a
// throwaway PostgreSQL behind haproxy (scripts/workshop-cluster.sh), with the CPU time of each
// part's processes; and the rooms the simulated pilots sit in, made straight on the database.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "load_pilots.h"

namespace vandrel::bench {

struct ServerSideSettings {
    int processes = 0;     // 0: one server on SQLite
    std::string workshop;  // the server program
    std::string clusterScript;
    std::filesystem::path folder;  // a fresh folder of the run's own
    int threads = 0;               // on PostgreSQL each server's workers; 0: the cluster script's default
};

// CPU seconds so far of each part's processes (every process below them included).
struct ServerCpu {
    double workshops = 0, database = 0, balancer = 0;
    double total() const { return workshops + database + balancer; }
};

class ServerSide {
public:
    ~ServerSide() { stop(); }
    // Starts the servers; empty on success, else what failed.
    std::string start(const ServerSideSettings& settings);
    void stop();
    int port() const { return port_; }
    // Where the pilots' rooms are made: the SQLite file or the PostgreSQL URL.
    const std::string& database() const { return database_; }
    bool onPostgres() const { return settings_.processes > 0; }
    ServerCpu cpu() const;
    const std::vector<int>& workshopPids() const { return workshops_; }

private:
    std::string cluster(const std::string& arguments) const;

    ServerSideSettings settings_;
    bool started_ = false;
    pid_t single_ = -1;
    std::vector<int> workshops_;
    int databasePid_ = 0, balancerPid_ = 0;
    int port_ = 0;
    std::string database_;
};

// Pilots for the shares of the roles (the rest in live matches), numbered from firstNumber,
// seated in rooms on the database: match players in pairs by Quick Match, lobby pilots two by
// two in private rooms, one creating and the other joining. Empty when the database failed.
std::vector<LoadPilot> seatPilots(const ServerSide& server, int count, double turnShare, double lobbyShare,
                                  int64_t firstNumber);

}  // namespace vandrel::bench

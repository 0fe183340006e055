// The game program's entry point.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "app/startup_phases.h"
#include "app/startup_log.h"
#include "app/version.h"
#include "friends/launch_links.h"
#include "platform/binary_stdio.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    startStartupClock();
    useBinaryStandardStreams();  // log lines end in a line feed alone on every system
    try {
        // A link for an instance that is already running is handed over before anything of
        // this one exists.
        const std::vector<std::string> arguments = commandLineArguments(argc, argv);
        std::vector<const char*> texts;
        for (const std::string& argument : arguments) texts.push_back(argument.c_str());
        const LaunchIntent intent = readLaunchInput(int(texts.size()), texts.data());
        if (!intent.empty() && handOff(intent)) return 0;
        markStartupPhase("launch input");
        openStartupLog(kGameVersion);
        markStartupPhase("start-up log");
        const int status = runLoop(intent);
        // Requests to the game server may still be running on their detached workers (the
        // goodbye always is); the process ends without running the libraries' exit handlers
        // under them. Everything of the game's own is closed or written by now.
        std::fflush(nullptr);
        std::_Exit(status);
    } catch (const std::exception& error) {
        const char* what = error.what();
        return fatalError(what != nullptr && *what != '\0' ? what : "Unknown exception");
    } catch (...) {
        return fatalError("Unknown exception");
    }
}

// The game program's entry point.
#include <exception>
#include <optional>

#include "app/run_loop.h"
#include "app/startup_log.h"
#include "app/version.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    try {
        // One argument is a launch link. So far only map links (and bare map codes) are
        // understood: the map is played at once. Friend links, "--map-file" and the hand-off
        // to an instance that is already running (before the start-up log is touched) go here.
        std::optional<MapSpec> linkedMap;
        if (argc == 2) linkedMap = parseMapLink(argv[1]);
        openStartupLog(kGameVersion);
        return runLoop(linkedMap);
    } catch (const std::exception& error) {
        const char* what = error.what();
        return fatalError(what != nullptr && *what != '\0' ? what : "Unknown exception");
    } catch (...) {
        return fatalError("Unknown exception");
    }
}

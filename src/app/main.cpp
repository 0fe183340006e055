// The game program's entry point.
#include <exception>

#include "app/run_loop.h"
#include "app/startup_log.h"
#include "app/version.h"

int main(int, char**) {
    using namespace vandrel;
    try {
        // A launch link or "--map-file" handed to an instance that is already running ends
        // the launch here, before the start-up log is touched.
        openStartupLog(kGameVersion);
        return runLoop();
    } catch (const std::exception& error) {
        const char* what = error.what();
        return fatalError(what != nullptr && *what != '\0' ? what : "Unknown exception");
    } catch (...) {
        return fatalError("Unknown exception");
    }
}

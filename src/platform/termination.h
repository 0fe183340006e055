#pragma once

namespace vandrel {

// SIGTERM, SIGINT and SIGHUP (on Windows the console's Ctrl+C, Ctrl+Break and close events) no
// longer end the process at once: they only raise a flag that the run loop treats as a request
// to close the window. A second signal of the same kind ends the process the usual way.
void installTerminationHandlers();
bool terminationRequested();

}  // namespace vandrel

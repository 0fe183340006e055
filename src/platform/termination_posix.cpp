/*
 * A signal handler sets a flag that is not cleared again here, and terminationRequested reads it.
 */
#include "platform/termination.h"

#include <csignal>
#include <initializer_list>

namespace vandrel {

namespace {

volatile std::sig_atomic_t requested = 0;

void onTerminationSignal(int) { requested = 1; }

}  // namespace

void installTerminationHandlers() {
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back after the first signal; SA_RESTART resumes many
    // interrupted system calls.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool terminationRequested() { return requested != 0; }

}  // namespace vandrel

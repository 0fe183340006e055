// A switch for start-up measurements only: with VANDREL_TEST_STARTUP_TIMES set, each phase of
// start-up up to the first frame logs how long it took and when it ended, counted from the
// entry point, and how much of it the main thread spent computing, as
// "Start-up phase NAME: 12.34 ms (at 56.78 ms, main thread busy 9.87 ms)". Without it nothing
// is logged.
#pragma once

namespace vandrel {

// Starts the clock; the entry point calls it first.
void startStartupClock();
// Ends the phase that ran since the previous mark (or since the clock started).
void markStartupPhase(const char* name);

}  // namespace vandrel

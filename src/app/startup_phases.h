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

// The first two frames end their phases too ("frame 1 drawn", "frame 1 shown", "frame 2 ...").
// On X11 the first frame is drawn before the window's switch to borderless has reached the
// graphics driver, so it fills only the window's first 960 x 540 pixels; the second frame is
// the first at the window's final size.
void markFrameDrawn();
void markFrameShown();

}  // namespace vandrel

#pragma once

namespace vandrel {

// Shows the frame when it was drawn (BeginDrawing).
void showFrame(bool drawn);
// Ends the frame: keeps to 60 frames a second without spinning, takes in the input that
// arrived, and then lets the thread sleep until more input arrives or `waitMilliseconds` pass.
// The very first frame is finished without any wait.
void finishFrame(bool firstFrame, int waitMilliseconds);

}  // namespace vandrel

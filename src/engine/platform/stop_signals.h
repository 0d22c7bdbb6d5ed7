// Turns SIGINT, SIGTERM and SIGHUP into a flag, so that the game can save before it ends.
#pragma once

namespace dotloom::StopSignals {

// A blocking read that one of them interrupts fails, and is not restarted. SIGPIPE is ignored, or a line
// printed to a reader that has gone would end the game unsaved.
void Install();
bool Received();

}  // namespace dotloom::StopSignals

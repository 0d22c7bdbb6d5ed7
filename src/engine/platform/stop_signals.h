// Turns SIGINT, SIGTERM and SIGHUP into a flag, so that the game can save before it ends.
#pragma once

namespace dotloom::StopSignals {

// A blocking read that one of them interrupts fails, and is not restarted.
void Install();
bool Received();

}  // namespace dotloom::StopSignals

#pragma once

// The terminal the game was started from going away (SIGHUP).
namespace hangup {
// From now on a hang-up ends the game as a termination request (SIGTERM) does, through whatever
// handles that when it comes (SDL makes it the window's close request); a hang-up the process was
// started to ignore (nohup) stays ignored.
void endsAsTermination();
} // namespace hangup

#pragma once
// The zepporine program: the command line, the boot and the frame loop. main() is only this,
// so tests can start the game exactly as a person's command line does.

namespace game {

// Returns the process's exit code: 0 after a normal run, 2 for options that cannot be used
// (the message on stderr, with the usage for a malformed command line), other codes as the
// run sets them.
int RunMain(int argc, const char* const* argv);

}  // namespace game

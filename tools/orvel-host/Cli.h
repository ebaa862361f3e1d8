#pragma once

#include <ostream>

namespace orvel::host {

// The orvel-host command line: describe, params, render, state save/show, demo and --version.
// Returns the exit code: 0 success, 1 a failure while working, 2 a command line that cannot be
// carried out. Every failure is one line on err ("orvel-host: error: ...").
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace orvel::host

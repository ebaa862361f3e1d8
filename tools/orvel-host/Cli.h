#pragma once

#include <ostream>

namespace orvel::host {

// The orvel-host command line: describe, params, render and demo. Returns the exit code; every
// failure is one line on err ("orvel-host: error: ...") and a non-zero code.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace orvel::host

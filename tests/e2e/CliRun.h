#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/orvel-host/Cli.h"

namespace orvel::host::testing {

// What one in-process run of the host's command line gave.
struct CliRun {
  int code;
  std::string out;
  std::string err;
};

// Runs the command line (without the program name) through the host's own entry.
inline CliRun RunCommand(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "orvel-host");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

} // namespace orvel::host::testing

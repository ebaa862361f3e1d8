#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace orvel::host {

// The exit codes of orvel-host.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1, // a failure while working: a file, the module, the plug-in
  kExitUsage = 2,   // what was typed on the command line cannot be done
};

// A failure while working, reported to the user as one line and exit code 1.
class HostError : public std::runtime_error {
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// A command line that cannot be carried out (a bad value, an unknown parameter), reported as one
// line, a hint to --help, and exit code 2.
class UsageError : public std::runtime_error {
public:
  // hint replaces the pointer to the command's --help, e.g. "see 'orvel-host params' for the names".
  explicit UsageError(const std::string& message, std::string hint = {})
      : std::runtime_error(message), mHint(std::move(hint)) {}
  const std::string& Hint() const { return mHint; }

private:
  std::string mHint;
};

} // namespace orvel::host

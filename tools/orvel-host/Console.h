#pragma once

#include <ostream>
#include <string>

namespace orvel::host {

// Where a command speaks: its report to out, warnings and the module's traces to err unless
// quiet. Errors are not a command's to print: they leave as HostError or UsageError.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool quiet = false;
  bool json = false;

  void Warn(const std::string& message) const {
    if (!quiet)
      err << "orvel-host: warning: " << message << '\n';
  }
  // Where the module's traces and assertion reports are echoed; null when quiet or when they go
  // into the JSON report.
  std::ostream* Echo() const { return quiet ? nullptr : &err; }
};

} // namespace orvel::host

#pragma once

#include <stdexcept>
#include <string>

namespace orvel::host {

// A failure the host reports to its user as one line and a non-zero exit.
class HostError : public std::runtime_error {
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace orvel::host
